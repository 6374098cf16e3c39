#pragma once

namespace vt {

class CommandLine;

// vanta-tiltra --etax NUMBER OUT.xml [--pdf OUT.pdf] [--sign CERT.p12] [--data-folder FOLDER]
// The certificate's password comes from VT_CERT_PASSWORD or is asked on the terminal, never from
// the command line, where other users of the machine could read it.
int RunETaxCommand(int argc, char** argv, const CommandLine& line);

} // namespace vt
