#pragma once
// The program from start to end: single instance, skins and texts, the main
// window, its visibility at start, the event loop. Returns the exit code:
// 1 when another copy was already running, 0 otherwise.

namespace mousecfg {

int RunProgram(int argc, char** argv);

} // namespace mousecfg
