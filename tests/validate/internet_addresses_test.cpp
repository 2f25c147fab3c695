/*
 * Pins down which texts the address validators accept, with tables of a text and its expected
 * verdict run through one loop per test. The host name, IPv4, IPv6 and e-mail checks are called
 * directly first. The last table then goes through valid_address, whose AddressKind decides which
 * of those checks apply. The tests share no state, so they can run in any order.
 */
#include "validate/internet_addresses.h"

#include <gtest/gtest.h>

#include <string>

namespace torvex::testing {
namespace {

struct AddressCase {
  std::string text;
  bool valid;
};

// A host name has to begin with a letter and needs a dot with a non-empty label on both sides. A
// hyphen at the end of a label passes, as does an underscore inside one; a port after the name
// does not, since the colon is refused.
TEST(InternetAddressTest, HostNames) {
  const AddressCase cases[] = {
      {"host.example.org", true},  {"a.b", true},           {"Ab-c_d.e1", true},        {"x.y-", true},
      {"", false},                 {"1host.org", false},    {"-host.org", false},       {".host.org", false},
      {"host", false},             {"host.", false},        {"host..org", false},       {"ho st.org", false},
      {"it's.org", false},         {"h\xE9.org", false},    {"host.org:24554", false},  {"a@b.org", false},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(valid_host_name(c.text), c.valid) << c.text;
}

TEST(InternetAddressTest, Ipv4Addresses) {
  const AddressCase cases[] = {
      {"1.2.3.4", true},          {"10.0.0.0", true},        {"127.0.0.2", true},        {"172.32.0.1", true},
      {"172.15.255.255", false},  {"172.16.0.0", true},      {"192.168.0.0", true},      {"192.168.0.255", true},
      {"192.168.1.1", true},      {"192.169.0.1", true},     {"1.2.3.255", true},        {"254.254.254.255", true},
      {" 1.2.3.4", true},         {"+1.2.3.4", true},        {"1. 2.3.4", true},         {"1.2.3.4:24554", true},
      {"1.2.3.4abc", true},       {"10.1.2.3", false},       {"10.0.0.1", false},        {"172.20.0.1", false},
      {"172.16.0.1", false},      {"172.31.255.254", false}, {"192.168.0.1", false},     {"192.168.0.254", false},
      {"127.0.0.1", false},       {"1.2.255.3", false},      {"10.255.255.255", false},  {"255.1.1.1", false},
      {"1.2.3.256", false},       {"0.0.0.0", false},        {"-1.2.3.4", false},        {"1.2.3.-4", false},
      {"1.2.3", false},           {"1.2.3.", false},         {"1..2.3", false},          {"1 .2.3.4", false},
      {"a.b.c.d", false},         {"", false},               {"99999999999.1.1.1", false}, {"1.2.3.+", false},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(valid_ipv4_address(c.text), c.valid) << c.text;
}

TEST(InternetAddressTest, Ipv6AddressesWithTheDefaultSeparator) {
  // The last two entries straddle the reading limit: 14 characters and 23 blanks put the 8 at
  // character 38, where it still counts as the eighth group. One blank more puts it at 39, which
  // leaves seven groups and a refusal.
  const std::string seven_groups = "1|2|3|4|5|6|7|";  // 14 characters
  const AddressCase cases[] = {
      {"2001|db8||1", true},
      {"1|2|3|4|5|6|7|8", true},
      {"1||8", true},
      {"FFFF|0|0|0|0|0|0|0", true},
      {"0x1|0|0|0|0|0|0|0", true},
      {"1|2|3|4|5|6|7|8|9", true},  // past the eighth group nothing counts
      {"1|2|3|4|5|6|7|8xyz", true},
      {"ffff|0|0|0|0|0|0|1", false},  // the sum wraps to 0
      {"0|0|0|0|0|0|0|0", false},
      {"|||1", false},
      {"1||", false},
      {"1||2||3", false},
      {"1|||2", false},
      {"1|2|3|4|5|6|7", false},
      {"12345|0|0|0|0|0|0|1", false},  // more than four digits
      {"2001:db8::1", false},
      {"2001;db8;;1", false},
      {"", false},
      // Only 38 characters are looked at.
      {seven_groups + std::string(23, ' ') + "8", true},
      {seven_groups + std::string(24, ' ') + "8", false},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(valid_ipv6_address(c.text, '|'), c.valid) << c.text;
}

TEST(InternetAddressTest, Ipv6SeparatorIsConfigurable) {
  EXPECT_TRUE(valid_ipv6_address("2001;db8;;1", ';'));
  EXPECT_FALSE(valid_ipv6_address("2001|db8||1", ';'));
  EXPECT_TRUE(valid_address("2001;db8;;1", AddressKind::ip, ';'));
}

// The dot has to follow the @: "joe.x@example" fails although it holds one.
TEST(InternetAddressTest, EmailAddresses) {
  const AddressCase cases[] = {
      {"joe@example.org", true},   {"j.o-e_1@mail.example.org", true}, {"a@b.c", true},
      {"", false},                 {"1joe@example.org", false},        {"joe@@example.org", false},
      {"joe@a@example.org", false}, {"joe.@example.org", false},       {"joe@.example.org", false},
      {"jo..e@example.org", false}, {"joe@exa..mple.org", false},      {"joe@example", false},
      {"joe.x@example", false},    {"joe@example.org.", false},        {"joe.example.org@", false},
      {"joe", false},              {"jo e@example.org", false},        {"joe+x@example.org", false},
      {"@example.org", false},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(valid_email_address(c.text), c.valid) << c.text;
}

TEST(InternetAddressTest, KindsChooseTheirValidators) {
  struct Case {
    std::string text;
    AddressKind kind;
    bool valid;
  } cases[] = {
      {"host.example.org", AddressKind::ip, true},    {"1.2.3.4", AddressKind::ip, true},
      {"2001|db8||1", AddressKind::ip, true},         {"joe@example.org", AddressKind::ip, false},
      {"joe@example.org", AddressKind::email, true},  {"host.example.org", AddressKind::email, false},
      {"Joe's BBS", AddressKind::ip, false},          {"1.2.3.4 BBS", AddressKind::ip, true},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_address(c.text, c.kind, '|'), c.valid) << c.text;
}

}  // namespace
}  // namespace torvex::testing
