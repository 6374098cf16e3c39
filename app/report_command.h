#pragma once

namespace vt {

class CommandLine;

// vanta-tiltra --report NAME [--from DD/MM/YYYY] [--to DD/MM/YYYY] [--month MM/YYYY] [--vehicle CODE]
//              [--kind 0|1] [--data-folder FOLDER] (--pdf OUT | --csv OUT | --xlsx OUT)
// Runs a registered report without a window and writes it to one file; `line` is already read
// and holds only options of this command. Every parameter of a report
// is an option of the same name: dates and months must be given, the others default to the value
// the window starts with. Returns the exit code: 2 for a command that cannot mean what it says
// (nothing is written), 1 when the database or the file fails, 0 on success.
int RunReportCommand(int argc, char** argv, const CommandLine& line);

} // namespace vt
