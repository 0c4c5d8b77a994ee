/*
 * Runs the program with --version and expects success, "duomira-cli" followed by the project
 * version, and an empty stderr.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include "support/cli_run.h"

namespace duomira::cli {
namespace {

TEST(CliTest, VersionIsTheProjectsVersion) {
  const test::CliRun run = test::RunCliWith({"--version"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, "duomira-cli " DUOMIRA_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace duomira::cli
