# SPDX-License-Identifier: MIT
# Every GoogleTest program of both trees, the Linux one and the Windows one, and its sources,
# each in the folder of the code it tests. PORTABLE sources are built in both trees, POSIX ones
# in the Linux tree, WIN32 ones in the Windows tree; a program with no source for a tree is not
# made there. CLI: the program runs hizuke-cli (HIZUKE_CLI_PATH names it); WINDOW: it needs
# the window program, and is left out of a build without it.

# The run-time layer: its OS-neutral pieces, then what it promises on every OS, then each OS's
# own cases.
hizuke_suite(runtime_tests
  PORTABLE runtime/BoundedCallTest.cpp runtime/CodePageTest.cpp runtime/DateTimeTest.cpp
           runtime/StrToIntTest.cpp runtime/WildcardTest.cpp
  POSIX runtime/FormatCharacterTest.cpp runtime/LanguageTest.cpp
  LIBRARIES ${HIZUKE_ICU}
  DEFINITIONS ${HIZUKE_JA_CATALOGUE_DEFINITION})
# In a zone with summer time, so that the offset of a file's own time shows.
hizuke_suite(contract_tests
  PORTABLE runtime/contract/PathsContractTest.cpp runtime/contract/RunTimeContractTest.cpp
           runtime/contract/SwappedFolderTest.cpp
  ENVIRONMENT TZ=America/New_York)
hizuke_suite(posix_tests CLI
  POSIX runtime/posix/DrivesTest.cpp runtime/posix/HostileEntriesTest.cpp
        runtime/posix/LongPathTest.cpp runtime/posix/OpenedEntriesTest.cpp
        runtime/posix/PosixSearchTest.cpp runtime/posix/RenameMethodTest.cpp)
# The reads of whole files and at offsets, each test held to a few seconds by the watchdog,
# so that a read loop that spins fails at once.
hizuke_suite(read_tests
  POSIX runtime/posix/DescriptorGapTest.cpp runtime/posix/FileTimeZoneTest.cpp
        runtime/posix/OffsetReadTest.cpp runtime/posix/PosixFileTest.cpp
        runtime/posix/ReadAheadTest.cpp runtime/posix/WholeFileReadTest.cpp
        support/TestWatchdog.cpp)
# Real file systems mounted for the test (tmpfs, and FUSE ones where /dev/fuse is usable);
# each skipped, with its reason, where it cannot be mounted.
hizuke_suite(filesystem_tests CLI
  POSIX runtime/posix/BackingSwapTest.cpp runtime/posix/FileSystemsTest.cpp
  LIBRARIES hizuke_cli_parts
  TIMEOUT 120)
hizuke_suite(win32_tests CLI
  WIN32 runtime/win32/HostileNamesTest.cpp runtime/win32/ParentSwapTest.cpp
        runtime/win32/Win32DrivesTest.cpp
        runtime/win32/Win32RunTimeTest.cpp runtime/win32/Win32RunsTest.cpp support/TestWatchdog.cpp
  LIBRARIES hizuke_cli_parts)

# The user's language, chosen from the display language and the code page; run again in the
# prefixes that take the two apart (WineTests.cmake).
hizuke_suite(language_tests
  WIN32 runtime/win32/Win32LanguageTest.cpp)

# The differential tests make their HEIF files with scripts/make-heif-corpus.
hizuke_suite(engine_tests
  PORTABLE engine/CompanionsTest.cpp engine/DatedNameTest.cpp engine/ExifTimeTest.cpp
           engine/HeifRunTest.cpp engine/HeifTimeTest.cpp engine/TagAcrossPiecesTest.cpp
           engine/TimeTagTest.cpp
  POSIX engine/CaptureTimeTest.cpp engine/CompanionKillTest.cpp engine/ExifToolTest.cpp
        engine/FaultSweepTest.cpp
        engine/HeifExifToolTest.cpp engine/RenameRunTest.cpp engine/RunFolderTest.cpp
  DEFINITIONS HIZUKE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

hizuke_suite(cli_tests CLI
  PORTABLE cli/CommandLineTest.cpp
  POSIX cli/CliCompanionsTest.cpp cli/CliExifTest.cpp cli/CliHeifTest.cpp cli/CliLanguageTest.cpp
        cli/CliProgramTest.cpp cli/CliProgressTest.cpp cli/CliReportTest.cpp
        cli/ConsoleHostTest.cpp cli/CrashConsistencyTest.cpp packaging/ExamplesTest.cpp
  WIN32 cli/CliCodePageTest.cpp cli/CliTodaysFoldersTest.cpp support/ExeDriver.cpp
  LIBRARIES hizuke_cli_parts
  DEFINITIONS HIZUKE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The window over Win32, driven through window messages, and hizuke.exe itself with the
# manifest it carries: one program, as each Wine start costs a good part of a second.
hizuke_suite(window_tests CLI WINDOW
  WIN32 vcl/win32/HungDriveTest.cpp vcl/win32/ScaledWindowTest.cpp vcl/win32/TextFitTest.cpp
        vcl/win32/WaitBoxTest.cpp vcl/win32/WindowFixture.cpp vcl/win32/WindowFontTest.cpp
        vcl/win32/WindowTest.cpp app/HizukeExeTest.cpp app/ManifestReader.cpp
        app/ManifestTest.cpp support/ExeDriver.cpp ${HIZUKE_RESOURCES}
  LIBRARIES hizuke_ui version uxtheme ole32)
# The texts in English: the run-time layer, hizuke-cli.exe, the window's error box and
# hizuke.exe's, in an English prefix.
hizuke_suite(english_tests CLI WINDOW
  WIN32 vcl/win32/EnglishTest.cpp vcl/win32/WindowFixture.cpp support/ExeDriver.cpp
        ${HIZUKE_RESOURCES}
  LIBRARIES hizuke_ui)
# The setup program's edit of the user's PATH, on its own.
hizuke_suite(path_entry_tests
  WIN32 packaging/PathEntryTest.cpp
  LIBRARIES hizuke_path_entry)
# The setup program, installed and uninstalled under Wine; made only where NSIS is.
hizuke_suite(setup_tests WINDOW REQUIRES HIZUKE_MAKENSIS
  WIN32 packaging/SetupTest.cpp packaging/SetupPathTest.cpp packaging/SetupDriver.cpp
        app/ManifestReader.cpp
  LIBRARIES ole32 uuid shell32 hizuke_config)
