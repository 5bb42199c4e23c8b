#pragma once

namespace quillane {

// The body of wmain for a terminal tool whose `run` takes UTF-8 arguments: the UTF-16
// arguments go to it as WTF-8 (Wtf8.h), so any name Windows gives, well-formed or not, reaches
// the folder calls unchanged; the console takes UTF-8 for the text written as bytes and
// understands the terminal escape sequences of the progress line; and lines end in LF alone,
// as on Linux.
int RunWithWideArguments(int argc, wchar_t** argv, int (*run)(int, char**));

}  // namespace quillane
