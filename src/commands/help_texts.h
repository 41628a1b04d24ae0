// The French help of sprite12 and of each of its commands (CLI11's own is English).
#pragma once

namespace commands {

extern const char* const kGeneralHelp;
extern const char* const kConvertHelp;
extern const char* const kRenderHelp;
extern const char* const kInfoHelp;
extern const char* const kPreviewHelp;
extern const char* const kPaletteHelp;
extern const char* const kHelpHelp;

}  // namespace commands
