#pragma once
// The commands of tarvex-nsr. Names on the command line and in what is printed
// are UTF-8; inside archives they are Shift-JIS. Each command returns the exit
// status: 0 success, 1 a bad input or a failure (reported on `err`).

#include <ostream>
#include <string>
#include <vector>

int PackCommand(const std::string& out_path, const std::vector<std::string>& inputs,
                std::ostream& out, std::ostream& err);
int ListCommand(const std::string& archive, std::ostream& out, std::ostream& err);
// No names: every member.
int ExtractCommand(const std::string& archive, const std::vector<std::string>& names,
                   const std::string& out_dir, std::ostream& out, std::ostream& err);
int VerifyCommand(const std::string& archive, std::ostream& out, std::ostream& err);
