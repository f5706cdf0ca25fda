#pragma once
// The character rules for design and model names. A model name becomes a
// file name in the model folder and the name of a ".subckt" block, so it
// must hold no white space and none of the characters a netlist or a path
// gives a meaning to.

#include <string_view>

namespace toroxa
{

/// Name rules (rules 0): true when text holds a white-space character or one
/// of " ` < > % \ ^ [ ] + $ , @ : ; / ! # ? = & *. Path rules (rules 1): the
/// same without \ : and /.
bool ContainsInvalidNameChars(std::string_view text, int rules);

/// A name a model file and a subcircuit can carry: not empty, at most 200
/// bytes, not beginning with "." (a netlist command; also "." and ".."), no
/// control character and nothing the name rules forbid.
bool IsValidModelName(std::string_view name);

} // namespace toroxa
