#pragma once

namespace wh {

// The whole program: command line, services, content, the frame loop.
int runApp(int argc, char** argv);

}  // namespace wh
