// A sysfs folder of a test's own with the tty entries the port listing
// reads, and a device folder whose nodes link to pseudo-terminals.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/system_root.h"

namespace dvr::serial::testing {

class FakeSysfs {
 public:
  FakeSysfs() : root_(dvr::SystemRoot() / "sysfs"), dev_(dvr::SystemRoot() / "dev") {
    std::filesystem::create_directories(root_ / "class" / "tty");
    std::filesystem::create_directories(dev_);
    std::filesystem::create_directories(root_ / "bus" / "platform" / "drivers" / "serial8250");
    std::filesystem::create_directories(root_ / "bus" / "usb-serial" / "drivers" / "ftdi_sio");
    setenv("DVR_SYSFS_ROOT", root_.c_str(), 1);
    setenv("DVR_DEV_ROOT", dev_.c_str(), 1);
  }
  ~FakeSysfs() {
    unsetenv("DVR_SYSFS_ROOT");
    unsetenv("DVR_DEV_ROOT");
  }
  FakeSysfs(const FakeSysfs&) = delete;
  FakeSysfs& operator=(const FakeSysfs&) = delete;

  // ttyS<k> of the 8250 driver with the given UART type (0: none answered).
  void AddTtyS(int k, int type) {
    const std::string name = "ttyS" + std::to_string(k);
    const auto device = root_ / "devices" / "platform" / "serial8250" / "tty" / name;
    std::filesystem::create_directories(device);
    Link(device / "driver", root_ / "bus" / "platform" / "drivers" / "serial8250");
    AddClassEntry(name, device);
    Write(root_ / "class" / "tty" / name / "type", std::to_string(type));
  }
  // A port of a USB device whose product text is `product` (none when empty).
  void AddUsb(const std::string& name, int usbPort, const std::string& product) {
    const auto usbDevice = root_ / "devices" / "pci0000:00" / "0000:00:14.0" / "usb1" / ("1-" + std::to_string(usbPort));
    const auto device = usbDevice / ("1-" + std::to_string(usbPort) + ":1.0") / name;
    std::filesystem::create_directories(device);
    if (!product.empty()) Write(usbDevice / "product", product);
    Link(device / "driver", root_ / "bus" / "usb-serial" / "drivers" / "ftdi_sio");
    AddClassEntry(name, device);
  }
  // A class entry with no device behind it (a virtual terminal).
  void AddVirtual(const std::string& name) { std::filesystem::create_directories(root_ / "class" / "tty" / name); }
  void Remove(const std::string& name) { std::filesystem::remove_all(root_ / "class" / "tty" / name); }
  // Lets the node of `name` be the device at `target` (a pseudo-terminal).
  void LinkNode(const std::string& name, const std::string& target) { Link(dev_ / name, target); }
  std::string NodeOf(const std::string& name) const { return (dev_ / name).string(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  void AddClassEntry(const std::string& name, const std::filesystem::path& device) {
    const auto entry = root_ / "class" / "tty" / name;
    std::filesystem::create_directories(entry);
    Link(entry / "device", device);
  }
  static void Link(const std::filesystem::path& link, const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::remove(link, ec);
    std::filesystem::create_directory_symlink(target, link, ec);
    if (ec) std::filesystem::create_symlink(target, link, ec);
  }
  static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text << "\n"; }

  std::filesystem::path root_;
  std::filesystem::path dev_;
};

}  // namespace dvr::serial::testing
