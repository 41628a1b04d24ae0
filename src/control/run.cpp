/*
 * Turns the ways a run ends, a plain return or one of three exceptions, into an exit status, then
 * closes file 1 and writes the dumps asked for.
 */
#include "control/run.h"

#include "control/demarrage.h"
#include "hosts/dumps.h"
#include "system/failure.h"

int runProgram(Programme& p, const RunOutputs& outputs, std::ostream& errors)
{
    return runOnMachine(p.machine, outputs, errors, [&] {
        Demarrage(p);
        BouclePrincipale(p);
    });
}

int runOnMachine(rt::Machine& m, const RunOutputs& outputs, std::ostream& errors, const std::function<void()>& body)
{
    int status = kEnded;
    try {
        body();
    } catch (const rt::ProgramEnd& end) {
        status = end.status;
    } catch (const rt::ServiceFailure& failure) {
        status = kServiceFailed;
        errors << "sprite12 : " << failure.what() << '\n';
        // Showing the message can itself end the program; that ProgramEnd is dropped here so the
        // status stays kServiceFailed.
        try {
            m.showFailure(failure.what());
        } catch (const rt::ProgramEnd&) {
            // the window was closed on the message
        }
    } catch (const rt::KeysExhausted&) {
        status = kKeysExhausted;
        errors << "sprite12 : le script de touches est épuisé, le programme attendait une touche\n";
    }
    m.file1().close();

    try {
        if (outputs.screenshot) rt::writeScreenshot(*outputs.screenshot, m.screen());
        if (outputs.textDump) rt::writeTextDump(*outputs.textDump, m.text());
    } catch (const std::exception& e) {
        errors << "sprite12 : " << e.what() << '\n';
        // A failed dump replaces only kEnded, so an earlier failure keeps its own status.
        if (status == kEnded) status = kServiceFailed;
    }
    return status;
}
