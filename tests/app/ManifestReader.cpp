// SPDX-License-Identifier: MIT
#include "tests/app/ManifestReader.h"

#include <cstddef>

namespace hizuke::test {
namespace {

// What a compatibility query answers: one entry per supportedOS, as Windows 10 lays it out.
struct CompatibilityElement {
  GUID Id;
  DWORD Type;
  ULONGLONG MaxVersionTested;
};
struct CompatibilityInformation {
  DWORD ElementCount;
  // Declared with one entry, but ElementCount of them follow one another in the buffer.
  CompatibilityElement Elements[1];
};

std::wstring GuidText(const GUID& id) {
  // A GUID in braces takes 38 characters and the terminating null, so 40 are enough.
  wchar_t text[40] = {};
  StringFromGUID2(id, text, 40);
  return text;
}

}  // namespace

std::wstring WideOnDriveZ(const std::string& path) {
  std::wstring wide = L"Z:";
  // Each byte is widened by itself, which suits ASCII paths: "/build/a.exe" becomes
  // "Z:\build\a.exe".
  for (const char c : path) wide += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return wide;
}

ManifestOf::ManifestOf(const std::wstring& exe) : path_(exe) {
  ACTCTXW context{};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = path_.c_str();
  context.lpResourceName = MAKEINTRESOURCEW(1);
  // On failure this is INVALID_HANDLE_VALUE, which Read() tests and which the destructor must not
  // release.
  context_ = CreateActCtxW(&context);
}

ManifestOf::~ManifestOf() {
  if (Read()) ReleaseActCtx(context_);
}

std::wstring ManifestOf::Setting(const wchar_t* space, const wchar_t* name) const {
  wchar_t value[64] = {};
  SIZE_T written = 0;
  // A missing entry, or a value that does not fit in 64 characters, gives an empty string.
  if (!QueryActCtxSettingsW(0, context_, space, name, value, 64, &written)) return {};
  return value;
}

std::vector<std::wstring> ManifestOf::SupportedOs() const {
  SIZE_T size = 0;
  // This call only asks for the size, so its failure is expected and not looked at.
  QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext, nullptr, 0,
               &size);
  // The extra structure keeps ElementCount readable even when the size came back as 0.
  std::vector<char> buffer(size + sizeof(CompatibilityInformation));
  std::vector<std::wstring> systems;
  if (!QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext,
                    buffer.data(), buffer.size(), &size)) {
    return systems;
  }
  const auto* info = reinterpret_cast<const CompatibilityInformation*>(buffer.data());
  // Checks the layout declared above before the entries are read: five of them must make 8 + 5 *
  // 32 = 168 bytes. Another size is returned as text, so that a failed comparison shows it.
  if (size != offsetof(CompatibilityInformation, Elements) +
                  info->ElementCount * sizeof(CompatibilityElement)) {
    return {L"an answer of " + std::to_wstring(size) + L" bytes"};
  }
  for (DWORD i = 0; i < info->ElementCount; ++i) {
    if (info->Elements[i].Type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) {
      systems.push_back(GuidText(info->Elements[i].Id));
    }
  }
  return systems;
}

ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION ManifestOf::RunLevel() const {
  // Zeroed, so a failed query reads as an unspecified run level.
  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
  SIZE_T size = 0;
  QueryActCtxW(0, context_, nullptr, RunlevelInformationInActivationContext, &level, sizeof level,
               &size);
  return level;
}

std::vector<std::wstring> ManifestOf::Assemblies() const {
  std::vector<std::wstring> identities;
  SIZE_T size = 0;
  QueryActCtxW(0, context_, nullptr, ActivationContextDetailedInformation, nullptr, 0, &size);
  std::vector<char> details(size);
  if (!QueryActCtxW(0, context_, nullptr, ActivationContextDetailedInformation, details.data(),
                    details.size(), &size)) {
    return identities;
  }
  const auto count =
      reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(details.data())
          ->ulAssemblyCount;
  // Assemblies are numbered from 1, so the count itself is the last index: a count of 2 reads 1
  // and 2.
  for (DWORD index = 1; index <= count; ++index) {
    QueryActCtxW(0, context_, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0,
                 &size);
    std::vector<char> assembly(size);
    if (QueryActCtxW(0, context_, &index, AssemblyDetailedInformationInActivationContext,
                     assembly.data(), assembly.size(), &size)) {
      // The identity is copied into a string here, as the pointer leads into `assembly`, which is
      // gone after this turn.
      identities.push_back(
          reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(assembly.data())
              ->lpAssemblyEncodedAssemblyIdentity);
    }
  }
  return identities;
}

}  // namespace hizuke::test
