#pragma once

namespace prefalda {

// What a row's button offers; its owner decides what request and openSettings do.
enum class PermissionAction { request, openSettings, none };

}  // namespace prefalda
