// The catalogue and identity read from a real plugin through plugMain, and settings sent back.
#include "CallEncoding.h"
#include "GLTest.h"
#include "ParameterSetting.h"
#include "PluginInfo.h"
#include "PluginLibrary.h"
#include "PluginParameterQuery.h"
#include "PluginPaths.h"
#include "PluginSession.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using headless::PluginLibrary;
using headless::PluginSession;
using toolsupport::ParameterCatalogue;
using toolsupport::ParameterInfo;

// Each test gets its own opened probe plugin and one instance with a 16x16 viewport. The tests
// compare what the tool code reads through them with the values the probe is known to declare.
class PluginCatalogueGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
        // asked for here. Without the return, the plugin would be instantiated after a failed
        // set-up.
        if (HasFatalFailure())
            return;
        library.emplace(PluginLibrary::Open(ProbePluginPath));
        session.emplace(PluginSession::Instantiate(*library, {0, 0, 16, 16}));
    }

    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp returned early, and then session is still
        // empty. The instance has to go before the base class tears down its own set-up.
        if (session)
            session->Deinstantiate();
        GLTest::TearDown();
    }

    // Declared before session because members are destroyed in reverse order: the session goes
    // first, then the library it was made from.
    std::optional<PluginLibrary> library;
    std::optional<PluginSession> session;
};

TEST_F(PluginCatalogueGLTest, DescribesEveryParameterAsAHostSeesIt) {
    const ParameterCatalogue catalogue = toolsupport::ReadParameterCatalogue(*library, *session);
    // Fatal, because the lines below index the vector with the probe's parameter numbers and would
    // read past the end of a shorter one.
    ASSERT_EQ(catalogue.Size(), testplugin::ProbeParameterCount);
    const std::vector<ParameterInfo>& parameters = catalogue.Parameters();

    const ParameterInfo& level = parameters[testplugin::ProbeLevel];
    EXPECT_EQ(level.name, "Level");
    EXPECT_EQ(level.displayName, "Level Amount");
    EXPECT_EQ(level.type, FF_TYPE_STANDARD);
    EXPECT_EQ(level.defaultValue, 0.25f);
    EXPECT_EQ(level.low, 0.0f);
    EXPECT_EQ(level.high, 1.0f);

    const ParameterInfo& mode = parameters[testplugin::ProbeMode];
    EXPECT_EQ(mode.type, FF_TYPE_OPTION);
    // Fatal as well, since options[2] needs three entries.
    ASSERT_EQ(mode.options.size(), 3u);
    EXPECT_EQ(mode.options[2].label, "Wild");
    EXPECT_EQ(mode.options[2].value, 2.0f);
    // For an option the default is described by the label of the matching element, not by its
    // number.
    EXPECT_EQ(toolsupport::DescribeDefault(mode), "Hard");

    const ParameterInfo& count = parameters[testplugin::ProbeCount];
    // An integer keeps its range and default in its own units: 7 of 10, not 0.7 of 1.
    EXPECT_EQ(count.type, FF_TYPE_INTEGER);
    EXPECT_EQ(count.high, 10.0f);
    EXPECT_EQ(count.defaultValue, 7.0f);

    EXPECT_EQ(parameters[testplugin::ProbeCaption].defaultText, "hello");
    EXPECT_EQ(parameters[testplugin::ProbePicture].type, FF_TYPE_FILE);
    EXPECT_EQ(parameters[testplugin::ProbePicture].defaultText, "none.png");
    EXPECT_EQ(parameters[testplugin::ProbeSpectrum].type, FF_TYPE_BUFFER);
    EXPECT_TRUE(parameters[testplugin::ProbeSpectrum].options.empty());
    EXPECT_EQ(toolsupport::DescribeDefault(parameters[testplugin::ProbeEnabled]), "on");
    // No display name given: none is made up.
    EXPECT_EQ(parameters[testplugin::ProbeEnabled].displayName, "");
}

TEST_F(PluginCatalogueGLTest, DisplayNamesComeFromTheInstance) {
    // The mode is changed before the catalogue is read, because the probe words this display name
    // according to the instance's current mode.
    ASSERT_EQ(session->SetParameter(testplugin::ProbeMode, testplugin::ProbeModeWild), FF_SUCCESS);
    const ParameterCatalogue catalogue = toolsupport::ReadParameterCatalogue(*library, *session);
    EXPECT_EQ(catalogue.Parameters()[testplugin::ProbeCount].displayName, "Count (wild)");
    // Find accepts a display name in another letter case: "count (wild)" finds "Count (wild)".
    EXPECT_EQ(catalogue.Find("count (wild)")->index, testplugin::ProbeCount);
}

// Each assignment is resolved against the catalogue, applied to the session and then read back
// with FF_GET_PARAMETER, so the check rests on the instance's own answer.
TEST_F(PluginCatalogueGLTest, SettingsReachTheInstance) {
    const ParameterCatalogue catalogue = toolsupport::ReadParameterCatalogue(*library, *session);
    EXPECT_EQ(toolsupport::ApplySetting(
                  *session, toolsupport::ResolveAssignment(catalogue, "level amount=0.75")),
              FF_SUCCESS);
    EXPECT_EQ(headless::FloatFromAnswer(session->Call(FF_GET_PARAMETER, testplugin::ProbeLevel)),
              0.75f);
    // The label is matched regardless of case and sent as its element value, so "wild" arrives as
    // 2.
    EXPECT_EQ(
        toolsupport::ApplySetting(*session, toolsupport::ResolveAssignment(catalogue, "Mode=wild")),
        FF_SUCCESS);
    EXPECT_EQ(headless::FloatFromAnswer(session->Call(FF_GET_PARAMETER, testplugin::ProbeMode)),
              2.0f);
    EXPECT_EQ(toolsupport::ApplySetting(
                  *session, toolsupport::ResolveAssignment(catalogue, "Caption=a caption")),
              FF_SUCCESS);
    // A text parameter answers with a pointer to characters, so the contents are compared and not
    // the addresses.
    EXPECT_STREQ(headless::PointerFromAnswer<const char>(
                     session->Call(FF_GET_PARAMETER, testplugin::ProbeCaption)),
                 "a caption");
}

// No session is handed over: the library alone is enough to read the identity.
TEST_F(PluginCatalogueGLTest, IdentityComesFromTheInfoBlocks) {
    const toolsupport::PluginInfo info = toolsupport::ReadPluginInfo(*library);
    EXPECT_EQ(info.name, "Host Probe");
    EXPECT_EQ(info.identifier, "KTPR");
    EXPECT_EQ(info.apiMajorVersion, 2u);
    EXPECT_EQ(info.apiMinorVersion, 1u);
    EXPECT_EQ(toolsupport::PluginTypeName(info.pluginType), "effect");
    EXPECT_EQ(info.pluginMajorVersion, 2u);
    EXPECT_EQ(info.pluginMinorVersion, 3u);
    EXPECT_EQ(info.description, "Exercises the host interface");
    EXPECT_EQ(info.about, "Korvo tests");
}

} // namespace
