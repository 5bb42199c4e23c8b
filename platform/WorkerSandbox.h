#pragma once

#include <string>

namespace quillane {

// Gives up, for the rest of the worker's life, what a process reading hostile files must not
// do: opening files, making sockets, starting programs, gaining privileges. Called once the
// decoders are loaded; false with `error` when the system refuses.
bool EnterWorkerSandbox(std::string& error);

}  // namespace quillane
