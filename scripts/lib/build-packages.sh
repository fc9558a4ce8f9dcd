# The Debian packages the Linux build, its tests and its tools need; source this file.
build_packages=(
    cmake g++ make binutils pkg-config
    libglew-dev libgl-dev libegl-dev libglx-dev libx11-dev
    libegl-mesa0 libgl1-mesa-dri
    libgtest-dev glslang-tools clang-format
    libpng-dev libturbojpeg0-dev libwebp-dev libstb-dev nlohmann-json3-dev libcli11-dev libexpat1-dev libfftw3-dev
    libfontconfig-dev fonts-dejavu-core
    ffmpeg
    libglfw3-dev libimgui-dev xvfb xdotool
)
