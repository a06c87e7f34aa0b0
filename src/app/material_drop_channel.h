#pragma once

#include "widgets/material_library/material_dialog_environment.h"

namespace orv {

class ChannelMessenger;

// The application's side of the runner's drop channel "orvanta/material_drop": the installer
// the upload dialog serves it through. A handled call is answered with an empty success reply;
// arguments the handler refuses get an error reply.
MaterialDropInstaller materialDropInstaller(ChannelMessenger *messenger);

} // namespace orv
