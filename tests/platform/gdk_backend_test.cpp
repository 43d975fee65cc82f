/*
 * Checks that SelectX11BackendUnlessChosen sets GDK_BACKEND to x11 if it is unset or empty and
 * leaves a value that names back ends alone.
 */
#include "platform/gdk_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tarvix {
namespace {

std::optional<std::string> Backend() {
  const char* value = std::getenv("GDK_BACKEND");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(GdkBackend, X11UnlessTheUserNamedBackEnds) {
  // The variable belongs to the whole process, so its first state is kept and put back at the end;
  // the optional tells unset from empty.
  const std::optional<std::string> saved = Backend();
  struct Case {
    std::optional<std::string> before;
    std::string after;
  } const cases[] = {
      {std::nullopt, "x11"},
      {"", "x11"},  // names no back end: GDK would open no display at all
      {"wayland", "wayland"},
      {"wayland,x11", "wayland,x11"},
  };
  for (const auto& c : cases) {
    if (c.before) setenv("GDK_BACKEND", c.before->c_str(), 1);
    else unsetenv("GDK_BACKEND");
    SelectX11BackendUnlessChosen();
    EXPECT_EQ(Backend(), c.after) << c.before.value_or("(unset)");
  }
  if (saved) setenv("GDK_BACKEND", saved->c_str(), 1);
  else unsetenv("GDK_BACKEND");
}

}  // namespace
}  // namespace tarvix
