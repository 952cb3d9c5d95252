// The commands of `chalk`, one source each (command_NAME.cpp), each given the
// arguments after its name.
#pragma once

int command_build(int argc, char** argv);
int command_test(int argc, char** argv);
int command_record(int argc, char** argv);
