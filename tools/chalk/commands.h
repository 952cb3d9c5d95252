// The subcommands of chalk: each is a function that takes the words after its name
// (argv[0] is the subcommand's name) and returns the exit status. main.cpp holds the
// table that names them; a new subcommand is its source and one line there.
#pragma once

namespace chalk {

int command_run(int argc, char** argv);
int command_build(int argc, char** argv);
int command_web(int argc, char** argv);
int command_windows(int argc, char** argv);
int command_shot(int argc, char** argv);
int command_test(int argc, char** argv);
int command_record(int argc, char** argv);

}  // namespace chalk
