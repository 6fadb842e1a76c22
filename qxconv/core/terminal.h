#pragma once

#include <cstdio>

namespace Qxconv {

// Whether the stream is a terminal a person watches (not a file or a pipe).
bool isTerminal(std::FILE* stream);

} // namespace Qxconv
