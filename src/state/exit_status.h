// The program's exit statuses, the window's and the headless run's as the commands'.
#pragma once

// 0 the program ended, 1 a service failed, 2 a bad command line, 3 the key
// script ran out while the program waited for a key or a line.
enum ExitStatus { kEnded = 0, kServiceFailed = 1, kBadCommandLine = 2, kKeysExhausted = 3 };
