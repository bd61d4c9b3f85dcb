// Network port names: the two schemes in any case, host names, IPv4 and bracketed IPv6
// addresses (with a zone), ports 1 to 65535; anything else with a scheme is no address, and is
// still a network name (it must never open a local device); names without a scheme are local.
#include "platform/network_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

struct NameCase {
  std::string name;
  std::optional<NetworkAddress> address;  // none: not a valid address
};

NetworkAddress Rfc2217(std::string host, std::uint16_t port, bool literal = false) {
  return {NetworkProtocol::Rfc2217, std::move(host), literal, port};
}
NetworkAddress Tcp(std::string host, std::uint16_t port, bool literal = false) {
  return {NetworkProtocol::RawTcp, std::move(host), literal, port};
}

class NetworkNames : public testing::TestWithParam<NameCase> {};

TEST_P(NetworkNames, ParseAsExpectedAndAlwaysCountAsNetworkNames) {
  const NameCase& c = GetParam();
  EXPECT_TRUE(IsNetworkPortName(c.name));
  EXPECT_EQ(ParseNetworkAddress(c.name), c.address);
  // What parses reads back as a name that parses to the same.
  if (c.address) {
    EXPECT_EQ(ParseNetworkAddress(NetworkPortName(*c.address)), c.address);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetworkNames,
    testing::Values(NameCase{"rfc2217://lab-pi.local:2000", Rfc2217("lab-pi.local", 2000)},
                    NameCase{"tcp://10.0.0.7:4001", Tcp("10.0.0.7", 4001)},
                    NameCase{"RFC2217://Host_1:1", Rfc2217("Host_1", 1)},
                    NameCase{"Tcp://h:65535", Tcp("h", 65535)},
                    NameCase{"rfc2217://[::1]:7000", Rfc2217("::1", 7000, true)},
                    NameCase{"tcp://[fe80::1%eth0]:23", Tcp("fe80::1%eth0", 23, true)},
                    NameCase{"tcp://[::ffff:127.0.0.1]:9", Tcp("::ffff:127.0.0.1", 9, true)},
                    NameCase{"tcp://h:65536", std::nullopt}, NameCase{"tcp://h:0", std::nullopt},
                    NameCase{"tcp://h:", std::nullopt}, NameCase{"tcp://h", std::nullopt},
                    NameCase{"tcp://:80", std::nullopt}, NameCase{"tcp://h:8o", std::nullopt},
                    NameCase{"tcp://h:80/", std::nullopt}, NameCase{"tcp://h:000080", std::nullopt},
                    NameCase{"tcp://::1:80", std::nullopt}, NameCase{"tcp://[::1]80", std::nullopt},
                    NameCase{"tcp://[::1:80", std::nullopt},
                    NameCase{"tcp://[host]:80", std::nullopt},
                    NameCase{"tcp://[::1%]:80", std::nullopt},
                    NameCase{"tcp://user@h:80", std::nullopt},
                    NameCase{"tcp://h h:80", std::nullopt},
                    NameCase{std::string("tcp://h\0x:80", 12), std::nullopt},
                    NameCase{"rfc2217://", std::nullopt}),
    [](const testing::TestParamInfo<NameCase>& param) {
      return "Case" + std::to_string(param.index);
    });

TEST(LocalNames, AreNoNetworkNames) {
  for (const char* name : {"ttyUSB0", "/dev/ttyUSB0", "COM5", "tcp:/h:1", "telnet://h:23",
                           "xtcp://h:1", "", "rfc2217:"}) {
    EXPECT_FALSE(IsNetworkPortName(name)) << name;
    EXPECT_FALSE(ParseNetworkAddress(name)) << name;
  }
}

}  // namespace
}  // namespace platform
