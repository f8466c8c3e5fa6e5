// A program of the build run in a process of its own for the tests that
// stop it dead: its standard input given whole at the start, its standard
// output read line by line, and a kill that leaves it no time to tidy up
// (SIGKILL, or TerminateProcess on Windows).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // `program` is a program of the build folder by its name ("yojishot-sim").
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line it wrote; empty at its end.
  std::string ReadLine();
  void Kill();
  // Its exit status; 128 + 9 once killed, as a shell tells a SIGKILL.
  int Wait();

  struct System;  // the system's own handles

 private:
  std::unique_ptr<System> system_;
  int status_ = -1;
};

}  // namespace testing_support
