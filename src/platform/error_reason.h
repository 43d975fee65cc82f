#pragma once
// Why a file operation failed, told in a few words a user understands, for the end of an error message.
#include <string>

namespace tarvix {

// "the disk is full", "the name is too long", ... for an errno value; the system's own text for the rarer ones.
std::string ErrorReason(int error);

}  // namespace tarvix
