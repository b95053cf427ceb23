// A plug-in module loaded with LoadLibraryA and linked to the host bus.
#pragma once

#include <memory>
#include <string>

#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"

namespace host {

class Plugin {
 public:
  // Loads the module, finds its two bus entry points and links it to the bus. Null on failure,
  // with error naming the problem.
  static std::unique_ptr<Plugin> Load(const std::string& path, std::string& error);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const std::string& name() const { return name_; }

 private:
  explicit Plugin(HMODULE module) : module_(module) {}

  HMODULE module_;
  std::string name_;
};

}  // namespace host
