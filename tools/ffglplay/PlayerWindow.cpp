/*
 * Opens one GLFW window with its GL context, sets Dear ImGui up on it and takes it all down in
 * reverse. The callbacks fill two queues while WaitEvents handles events, and the Take methods
 * hand them over. Interface drawing goes from BeginInterface to EndInterface, then ReadWindow if
 * the picture is wanted, then Present.
 */
#include "PlayerWindow.h"

#include "ContextSetup.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace ffglplay {
namespace {

std::string lastGlfwError;

// Copies the text, since GLFW keeps its own string only until the callback returns or the next
// error comes.
void KeepGlfwError(int, const char* description) {
    lastGlfwError = description;
}

[[noreturn]] void Fail(const std::string& step) {
    throw std::runtime_error(step + (lastGlfwError.empty() ? "" : ": " + lastGlfwError));
}

} // namespace

PlayerWindow::PlayerWindow(uint32_t width, uint32_t height, bool fullScreen) {
    // Set before glfwInit, which GLFW allows, so that the reason for a failed start is kept for
    // Fail.
    glfwSetErrorCallback(&KeepGlfwError);
    if (glfwInit() != GLFW_TRUE)
        Fail("cannot open the display");
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);
    window = glfwCreateWindow(static_cast<int>(width), static_cast<int>(height), "ffglplay",
                              nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        Fail("cannot make a window with an OpenGL 4.1 core context");
    }
    // Both callbacks find the player through this pointer, so it is set before them, and the
    // object must stay at its address.
    glfwSetWindowUserPointer(window, this);
    glfwSetDropCallback(window, &OnDrop);
    glfwSetKeyCallback(window, &OnKey);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    try {
        headless::LoadGLFunctionsOrThrow();
    } catch (const std::runtime_error&) {
        // A constructor that throws gets no destructor call, so the window and GLFW are given back
        // here.
        glfwDestroyWindow(window);
        glfwTerminate();
        throw;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // No imgui.ini in the user's folder.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // After the player's own callbacks, which ImGui's back end calls on.
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 410 core");
    if (fullScreen)
        ToggleFullScreen();
}

PlayerWindow::~PlayerWindow() {
    // The back ends go before the ImGui context they belong to, and the OpenGL one while its GL
    // context still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
}

bool PlayerWindow::ShouldClose() const {
    return glfwWindowShouldClose(window) == GLFW_TRUE;
}

void PlayerWindow::RequestClose() {
    glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void PlayerWindow::WaitEvents(double seconds) {
    if (seconds > 0.0)
        glfwWaitEventsTimeout(seconds);
    else
        glfwPollEvents();
}

uint32_t PlayerWindow::FramebufferWidth() const {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    return static_cast<uint32_t>(width);
}

uint32_t PlayerWindow::FramebufferHeight() const {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    return static_cast<uint32_t>(height);
}

void PlayerWindow::ToggleFullScreen() {
    // GLFW names a monitor only for a full-screen window, so no flag of our own is needed.
    if (glfwGetWindowMonitor(window) != nullptr) {
        glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowedWidth, windowedHeight,
                             GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor == nullptr)
        return;
    // Saved before the switch, because afterwards GLFW would answer with the full-screen place and
    // size.
    glfwGetWindowPos(window, &windowedX, &windowedY);
    glfwGetWindowSize(window, &windowedWidth, &windowedHeight);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void PlayerWindow::BeginInterface() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
}

void PlayerWindow::EndInterface() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void PlayerWindow::Present() {
    glfwSwapBuffers(window);
}

headless::Image PlayerWindow::ReadWindow() const {
    headless::Image picture(FramebufferWidth(), FramebufferHeight());
    GLint previousAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    // Rows are read without padding. With an alignment of 8, a row of 3 pixels (12 bytes) would
    // take 16 and run past the picture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Needs the default framebuffer bound for reading, and comes before the swap, which leaves the
    // back buffer undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, static_cast<GLsizei>(picture.Width()),
                 static_cast<GLsizei>(picture.Height()), GL_RGBA, GL_UNSIGNED_BYTE, picture.Data());
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    return picture;
}

std::vector<std::filesystem::path> PlayerWindow::TakeDroppedFiles() {
    // Hands over the queue and leaves it empty, so each file is reported once.
    return std::exchange(dropped, {});
}

void PlayerWindow::OnDrop(GLFWwindow* window, int count, const char** paths) {
    auto* self = static_cast<PlayerWindow*>(glfwGetWindowUserPointer(window));
    // The paths are copied because GLFW's array is valid only during the callback.
    for (int index = 0; index < count; ++index)
        self->dropped.emplace_back(paths[index]);
}

std::vector<PlayerWindow::KeyPress> PlayerWindow::TakeKeyPresses() {
    return std::exchange(keyPresses, {});
}

void PlayerWindow::OnKey(GLFWwindow* window, int key, int, int action, int modifiers) {
    // Presses and repeats both pass, so a held key adds an entry for each repeat.
    if (action == GLFW_RELEASE)
        return;
    auto* self = static_cast<PlayerWindow*>(glfwGetWindowUserPointer(window));
    self->keyPresses.push_back({key, modifiers});
}

} // namespace ffglplay
