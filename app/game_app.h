#pragma once
// Runs the game for a parsed command line; returns the process exit code.
#include "app/options.h"

int RunGame(const Options& options);
