// The player's window: GLFW with an OpenGL 4.1 core debug context (whose messages the plugin's
// host keeps), GL functions loaded through GLEW, and Dear ImGui on the GLFW and OpenGL 3 back
// ends. One per process.
#pragma once

#include "Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct GLFWwindow;

namespace ffglplay {

class PlayerWindow {
public:
    // Throws std::runtime_error when there is no display or no such context.
    PlayerWindow(uint32_t width, uint32_t height, bool fullScreen);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    bool ShouldClose() const;
    void RequestClose();
    // Handles the events that came in, or waits for one at most that long.
    void WaitEvents(double seconds);
    // The default framebuffer's size in pixels.
    uint32_t FramebufferWidth() const;
    uint32_t FramebufferHeight() const;
    void ToggleFullScreen();

    // ImGui's frame: begins a new one, and renders it into the default framebuffer.
    void BeginInterface();
    void EndInterface();
    void Present();

    // The whole default framebuffer as drawn (before Present), row 0 at the bottom.
    headless::Image ReadWindow() const;

    // Files dropped on the window since the last call.
    std::vector<std::filesystem::path> TakeDroppedFiles();

    // A key pressed (or repeated): GLFW's key code and modifier bits.
    struct KeyPress {
        int key = 0;
        int modifiers = 0;
    };
    // Every key press since the last call, in order: a press and release that both come between
    // two frames still counts, which ImGui's key state would miss.
    std::vector<KeyPress> TakeKeyPresses();

private:
    static void OnDrop(GLFWwindow* window, int count, const char** paths);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int modifiers);

    GLFWwindow* window = nullptr;
    std::vector<std::filesystem::path> dropped;
    std::vector<KeyPress> keyPresses;
    // Where the window was before full screen.
    int windowedX = 0;
    int windowedY = 0;
    int windowedWidth = 0;
    int windowedHeight = 0;
};

} // namespace ffglplay
