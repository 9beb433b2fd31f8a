#pragma once
// A current OpenGL compatibility context for tests, on a hidden window through the platform
// layer, drawing into the same kind of off-screen frame buffer as the demo.

class GLTestContext {
public:
    explicit GLTestContext(unsigned width = 64, unsigned height = 64);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};
