// MCI error codes that the posix and fake media layers answer with (Windows' own values).
#pragma once

#include "platform/seam.h"

namespace mci_error {
constexpr MCIERROR unrecognized_keyword = 259;
constexpr MCIERROR unrecognized_command = 261;
constexpr MCIERROR hardware = 262;
constexpr MCIERROR invalid_device_name = 263;
constexpr MCIERROR out_of_memory = 264;
constexpr MCIERROR device_open = 265;
constexpr MCIERROR cannot_load_driver = 266;
constexpr MCIERROR param_overflow = 268;
constexpr MCIERROR bad_integer = 270;
constexpr MCIERROR missing_parameter = 273;
constexpr MCIERROR file_not_found = 275;
constexpr MCIERROR duplicate_alias = 289;
constexpr MCIERROR invalid_file = 296;
}  // namespace mci_error
