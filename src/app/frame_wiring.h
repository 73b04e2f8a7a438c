#pragma once
// The window's side of each controller's host interface: adapters over the
// frame, one file each in src/app, made here for the frame's constructor.
#include <memory>
#include <vector>

#include "app/logic/menu_table.h"

namespace tolvan {

class MyFrame;
class DebuggerHost;
class EditorHost;
class ProgramFilesHost;
class RunsHost;
class ConsoleHost;
class ProgramRuns;
class InteractiveConsole;
class InputHost;
class OutputAreaHost;
class VirtualScreenHost;
class MenuHost;

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame);
std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame);
std::unique_ptr<ProgramFilesHost> make_program_files_host(MyFrame& frame);
std::unique_ptr<RunsHost> make_runs_host(MyFrame& frame);
std::unique_ptr<ConsoleHost> make_console_host(MyFrame& frame);
std::unique_ptr<InputHost> make_input_host(MyFrame& frame);
std::unique_ptr<OutputAreaHost> make_output_area_host(MyFrame& frame);
std::unique_ptr<VirtualScreenHost> make_virtual_screen_host(MyFrame& frame);

// Controllers the frame builds among its first members (the input line
// holds the runs' running flag), each with its host over `frame`.
std::unique_ptr<ProgramRuns> make_program_runs(MyFrame& frame);
std::unique_ptr<InteractiveConsole> make_interactive_console(MyFrame& frame);

class SettingsHost;
std::unique_ptr<SettingsHost> make_settings_host(MyFrame& frame);
class StartBoxesHost;
std::unique_ptr<StartBoxesHost> make_start_boxes_host(MyFrame& frame);
class CloseHost;
std::unique_ptr<CloseHost> make_close_host(MyFrame& frame);
// The update check's host, with the installer layers the options name.
class UpdateHost;
struct FrameOptions;
std::unique_ptr<UpdateHost> make_update_host(MyFrame& frame, const FrameOptions& options);
// File > Settings with its host over `frame`.
class SettingsCommand;
std::unique_ptr<SettingsCommand> make_settings_command(MyFrame& frame);
// The program catalog's host over `frame`.
class CatalogHost;
std::unique_ptr<CatalogHost> make_catalog_host(MyFrame& frame);
// Help > Open help and Open help in web browser, with their host over `frame`.
class HelpCommands;
std::unique_ptr<HelpCommands> make_help_commands(MyFrame& frame);
// The menu: its host, and the table whose handlers and rules call the
// window's subsystems.
std::unique_ptr<MenuHost> make_menu_host(MyFrame& frame);
std::vector<MenuRow> menu_table(MyFrame& frame);
// The catalog command's host and the download's.
class CatalogCommandHost;
class CatalogDownloadHost;
std::unique_ptr<CatalogCommandHost> make_catalog_command_host(MyFrame& frame);
std::unique_ptr<CatalogDownloadHost> make_catalog_download_host(MyFrame& frame);
// What a dialog's field uses of the window's keyboard and input line.
class KeyboardServices;
std::unique_ptr<KeyboardServices> make_keyboard_services(MyFrame& frame);

}  // namespace tolvan
