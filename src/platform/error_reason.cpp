#include "platform/error_reason.h"

#include <cerrno>
#include <cstring>

namespace tarvix {

std::string ErrorReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk is read-only";
    case EIO:
    case ENODEV:
    case ENXIO: return "the disk or card did not answer (was it removed?)";
    case ENOENT: return "the folder or file is gone";
    case ENAMETOOLONG: return "the name is too long";
    case EACCES:
    case EPERM: return "permission denied";
    case EFBIG: return "the file is too large for that disk";
    default: break;
  }
  char buffer[256];
  // The GNU strerror_r may return its own static text instead of filling the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return text ? text : "error " + std::to_string(error);
}

}  // namespace tarvix
