// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

std::optional<ProgramChecker::ExprResult> ProgramChecker::expr(std::span<const Token>, Kind, const std::set<std::string>&) { return ExprResult{}; }
bool is_number_token(const Token&) { return false; }
std::string msg_need_number() { return {}; }
std::string msg_need_string() { return {}; }
std::string msg_mixed() { return {}; }
std::string msg_unexpected(const Token&) { return {}; }
bool is_name_token(std::string_view) { return false; }
bool is_reserved_word(std::string_view) { return false; }
std::string token_display(const Token&) { return {}; }

}  // namespace tolvan
