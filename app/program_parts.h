#pragma once
// The parts of the program put together at start-up: every form registered under the name its
// openers use, and what the forms are handed (the run drivers of the run window, the model
// creation of the model screen, the printouts of the preview, the printer's paper check).
// main() calls this once before the start-up routine; tests call it to run the program as
// it is put together.

void registerProgramParts();
