// Export marker of the common library: its classes and functions are part of
// libzorvanta9's interface, while everything else in the library stays hidden.
#pragma once

#define QCL_API __attribute__((visibility("default")))
