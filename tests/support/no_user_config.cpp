// The tests run without the configuration file of whoever runs them: the folder of
// configuration files is one that holds none. A test of the file sets its own.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class NoUserConfig : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string none =
            ::testing::TempDir() + "quib-no-config-" + std::to_string(getpid());
        setenv("XDG_CONFIG_HOME", none.c_str(), 1);
    }
};

[[maybe_unused]] ::testing::Environment* const noUserConfig =
    ::testing::AddGlobalTestEnvironment(new NoUserConfig);

}  // namespace
