#include "session.h"

#include <clocale>
#include <cstdio>
#include <new>

#include "../console/terminal.h"
#include "fatal.h"

namespace quib::control {

Session::Session(console::Screen& screen, console::KeySource& keys)
    : display(screen, keys, {program.game, program.play, program.fileTitle, &program.charset}),
      loop(program, display) {}

int runProgram(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (auto why = console::terminalUnusable()) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return 1;
    }
    try {
        static console::Screen screen;
        static console::Terminal terminal(screen);
        setTerminalRestorer([] { terminal.restore(); });
        static Session session(screen, terminal);
        // The fatal error path also writes the reader's kept diagnostics, once the
        // terminal is given back.
        setTerminalRestorer([] {
            terminal.restore();
            session.program.diagnostics.writeTo(stderr);
        });
        session.display.attachTerminal(&terminal);
        terminal.onInterrupt = [] { shutdown(session.program, session.display); };
        initialize(session.program, session.display);
        parseArguments(session.program, session.display, argc, argv);
        // The mouse reports once the options are read and the program will run.
        if (session.display.mouseWanted()) terminal.reportMouse();
        session.loop.commandLoop();
        shutdown(session.program, session.display);
    } catch (const tree::OutOfMemory& e) {
        fatalError(e.what());
    } catch (const std::bad_alloc&) {
        fatalError("Memory allocation failure");
    } catch (const std::exception& e) {
        // Nothing should get here; if something does, the terminal is given back and
        // the reason is shown rather than left to an abort.
        fatalError(e.what());
    }
}

}  // namespace quib::control
