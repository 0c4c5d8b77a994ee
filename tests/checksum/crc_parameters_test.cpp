#include "checksum/crc_parameters.h"

#include <gtest/gtest.h>

namespace duomira::checksum {
namespace {

TEST(CrcParametersTest, ReadsModelsInEitherFormWithDefaults) {
  const CrcParameters ccittFalse{16, 0x1021, 0xFFFF, false, false, 0};
  const std::pair<std::string_view, CrcParameters> cases[] = {
      {"width=16,poly=0x1021,init=0xFFFF,refin=false,refout=false,xorout=0", ccittFalse},
      {"width=16 poly=0x1021 init=0xffff refin=false refout=false xorout=0x0000 check=0x29b1 residue=0x0000 "
       "name=\"CRC-16/IBM-3740\" "
       "alias=\"CRC-16/AUTOSAR,CRC-16/CCITT-FALSE\"",
       ccittFalse},
      {"POLY=1021, Width=16,  init=ffff", ccittFalse},  // any order, case and spacing; 0x optional; defaults
      {"width=32,poly=0x04C11DB7,init=0xFFFFFFFF,refin=TRUE,refout=true,xorout=0xFFFFFFFF",
       {32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF}},
      {"width=64,poly=0x42F0E1EBA9EA3693", {64, 0x42F0E1EBA9EA3693, 0, false, false, 0}},
      {"width=3,poly=3,init=7,refin=true,refout=true", {3, 3, 7, true, true, 0}},
  };
  for (const auto& [text, parameters] : cases) {
    const ModelText read = ParseModelText(text);
    ASSERT_TRUE(read.model) << text << ": " << read.error;
    EXPECT_EQ(read.model->parameters, parameters) << text;
  }
  const ModelText line = ParseModelText(cases[1].first);
  EXPECT_EQ(line.model->name, "CRC-16/IBM-3740");
  EXPECT_EQ(line.model->check, 0x29B1u);
  EXPECT_EQ(line.model->residue, 0u);
}

TEST(CrcParametersTest, SaysWhyATextIsNoModel) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "\"\": width and poly are needed"},
      {"width=16", "\"width=16\": width and poly are needed"},
      {"width=16,poly=0x1021,seed=1", "\"width=16,poly=0x1021,seed=1\": unknown parameter \"seed\""},
      {"width=16,poly", "\"width=16,poly\": \"poly\" is not NAME=VALUE"},
      {"width=0,poly=1", "\"width=0,poly=1\": width 0 is not from 1 to 64"},
      {"width=65,poly=1", "\"width=65,poly=1\": width 65 is not from 1 to 64"},
      {"width=x,poly=1", "\"width=x,poly=1\": width \"x\" is not a number"},
      {"width=16,poly=0x10210", "\"width=16,poly=0x10210\": poly 0x10210 does not fit 16 bits"},
      {"width=8,poly=7,xorout=0x100", "\"width=8,poly=7,xorout=0x100\": xorout 0x100 does not fit 8 bits"},
      {"width=8,poly=0xG7", "\"width=8,poly=0xG7\": poly \"0xG7\" is not a hexadecimal number of up to 64 bits"},
      {"width=8,poly=7,refin=yes", "\"width=8,poly=7,refin=yes\": refin \"yes\" is neither true nor false"},
      {"width=8,poly=7,poly=7", "\"width=8,poly=7,poly=7\": poly is given twice"},
      {"width=8,poly=7,name=", "\"width=8,poly=7,name=\": the name is empty"},
  };
  for (const auto& [text, error] : cases) {
    const ModelText read = ParseModelText(text);
    EXPECT_FALSE(read.model) << text;
    EXPECT_EQ(read.error, error);
  }
}

TEST(CrcParametersTest, WritesParametersAsTheCatalogue) {
  EXPECT_EQ(ParametersText({12, 0x80F, 0, false, true, 0}),
            "width=12 poly=0x80f init=0x000 refin=false refout=true xorout=0x000");
  EXPECT_EQ(ParametersText({32, 0xAF, 0, false, false, 0}),
            "width=32 poly=0x000000af init=0x00000000 refin=false refout=false xorout=0x00000000");
  EXPECT_EQ(Reflect(0x1, 3), 0x4u);
  EXPECT_EQ(Reflect(0x04C11DB7, 32), 0xEDB88320u);
  EXPECT_EQ(Reflect(0x1, 64), std::uint64_t{1} << 63);
}

}  // namespace
}  // namespace duomira::checksum
