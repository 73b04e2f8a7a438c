// The main window's construction, in the order its fields depend on each
// other, and its teardown.
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "language/memory_map.h"
#include "engine/interpreter.h"
#include "speech/front_ends.h"
#include "input/focus_watch.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/thread.h>

#include "app/about_box.h"
#include "help/help_commands.h"
#include "app/close_host.h"
#include "app/frame_hosts.h"
#include "app/frame_wiring.h"
#include "app/key_sink.h"
#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/menu_host.h"
#include "window/logic/app_constants.h"
#include "window/logic/platform_helpers.h"
#include "window/one_shot_timers.h"
#include "app/frame_wiring.h"
#include "console/line_printer.h"
#include "console/output_area.h"
#include "console/output_area_host.h"
#include "console/virtual_screen.h"
#include "console/virtual_screen_host.h"
#include "app/start_boxes_controller.h"
#include "app/start_boxes_host.h"
#include "app/window_close.h"
#include "editor/debugger.h"
#include "online/catalog_command.h"
#include "online/catalog_command_host.h"
#include "online/catalog_download.h"
#include "online/catalog_host.h"
#include "online/catalog_download_host.h"
#include "online/online_services.h"
#include "online/update_check.h"
#include "online/update_host.h"
#include "settings/settings_command.h"
#include "editor/editor_commands.h"
#include "editor/program_files_host.h"
#include "editor/program_loading.h"
#include "editor/program_saving.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "input/input_host.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/program_dir.h"
#include "platform/audio_device.h"
#include "platform/sdl_mixer.h"
#include "settings/settings_host.h"
#include "settings/window_settings.h"

namespace tolvan {

namespace {

// The toolkit runs posted calls and timers without catching: a failure
// would end the program.
void run_reporting_failure(MyFrame& frame, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        frame.report_failure(std::current_exception());
    }
}

}  // namespace

MyFrame::MyFrame(wxWindow* parent, const wxString& title, bool post_update_restart, FrameOptions options)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600)),  // 1
      settings_host_(make_settings_host(*this)),
      window_settings_(std::make_unique<WindowSettings>(*this, *settings_host_)),
      start_boxes_host_(make_start_boxes_host(*this)),
      start_boxes_(std::make_unique<StartBoxes>(*this, *start_boxes_host_, post_update_restart)),
      close_host_(make_close_host(*this)),
      window_close_(std::make_unique<WindowClose>(*this, *close_host_)),
      line_printer_(std::make_unique<LinePrinter>(*this)),
      virtual_screen_(std::make_unique<VirtualScreen>(*this, make_virtual_screen_host(*this))),
      runs_(make_program_runs(*this)),
      console_(make_interactive_console(*this)),
      input_host_(make_input_host(*this)),
      keyboard_(std::make_unique<Keyboard>(*this, *input_host_)),
      input_line_(std::make_unique<InputLine>(*this, *input_host_, *keyboard_, runs_->interpreter_is_running())),
      keyboard_services_(make_keyboard_services(*this)),
      options_(std::move(options)) {
    // A start that fails part way stops the threads it began before the
    // members go; the failure then reaches the application object.
    struct StopOnFailure {
        MyFrame& frame;
        const int pending = std::uncaught_exceptions();
        ~StopOnFailure() {
            if (std::uncaught_exceptions() > pending) frame.stop_workers();
        }
    } stop_on_failure{*this};
    timers_ = std::make_unique<OneShotTimers>();
    // 2: the executable's folder becomes the working directory; failures are ignored.
    std::error_code ec;
    std::filesystem::current_path(program_dir(), ec);
    // 3: the program files; no program is named yet.
    program_files_host_ = make_program_files_host(*this);
    saved_state_ = std::make_unique<SavedState>(*this, *program_files_host_);
    program_sync_ = std::make_unique<ProgramSync>(*this, *program_files_host_, *saved_state_);
    program_loading_ = std::make_unique<ProgramLoading>(*this, *program_files_host_, *saved_state_, *program_sync_);
    program_saving_ = std::make_unique<ProgramSaving>(*this, *program_files_host_, *saved_state_, *program_sync_);
    // 4: the mixer (it falls back to a silent device when there is no sound card).
    mixer = std::make_unique<SdlMixer>();
    // 5: whether this start follows an update is the start boxes' own.
    // 6: the queues. The speech worker owns the speech queue and its events,
    // so it is made now and started at step 20.
    hosts = std::make_unique<FrameHosts>(*this);
    tts_worker = std::make_unique<SpeechWorker>(hosts->speech, options_.make_speech_platform);
    tts_queue = &tts_worker->tts_queue();
    tts_interrupt_event = &tts_worker->tts_interrupt_event();
    tts_thread_stop_event = &tts_worker->tts_thread_stop_event();
    tts_worker->attach_last_char_interrupted(std::make_shared<std::atomic<bool>>(false));
    // 7
    sound_volume_level = 1.0;
    // 8: the settings; the request they leave waits for the speech worker.
    window_settings_->init_settings();
    const std::filesystem::path config_dir = window_settings_->settings_file().parent_path();
    online_ = std::make_unique<OnlineServices>(*this, options_.online);
    update_host_ = make_update_host(*this, options_);
    update_check_ = std::make_unique<UpdateCheck>(*this, *update_host_, *online_);
    // A command whose start-up dialog an update ended offers it through here.
    start_boxes_->set_update_offer([this](PendingUpdate offer) {
        update_check_->show_new_version_dialog({std::move(offer.version), std::move(offer.installer_url)});
    });
    // 9: the mode a run returns to starts as conversational (the runs' own).
    // 10: a program may run until the window pauses it (the runs' own start).
    // 11
    sound_manager = std::make_unique<SoundManager>(*mixer, *hosts->sound, sound_queue, *tts_interrupt_event);
    sound_manager->start();
    // 12
    runs_->open_memory_map(config_dir / "ram.dat");
    // 15
    sounds_directory = get_app_path("Sounds");
    // 16
    reload_language_files();
    // 18: the cursor-key map is the keyboard's, built with it.
    // 19, 20: the worker serves the settings request of step 8 first.
    tts_worker->start();
    front_ends = std::make_unique<FrontEnds>(*hosts->front_end, *tts_queue, sound_queue);
    output_area_ = std::make_unique<OutputArea>(*this, make_output_area_host(*this), *front_ends);
    // 21 to 26
    build_controls();
    output_area_->attach_control(output_text);
    // The editor's commands and the debugger, on the editor just built.
    editor_commands_ = std::make_unique<EditorCommands>(*this, make_editor_host(*this), *editor);
    debugger_ = std::make_unique<Debugger>(*this, make_debugger_host(*this), *editor);
    about_box_ = std::make_unique<AboutBox>(*this);
    settings_command_ = make_settings_command(*this);
    catalog_download_host_ = make_catalog_download_host(*this);
    catalog_download_ = std::make_unique<CatalogDownload>(*this, *catalog_download_host_, *online_);
    catalog_host_ = make_catalog_host(*this);
    catalog_command_host_ = make_catalog_command_host(*this);
    catalog_command_ = std::make_unique<CatalogCommand>(*this, *catalog_command_host_, *catalog_download_);
    help_commands_ = make_help_commands(*this);
    // 27, 28: the menu bar, then the window's own two accelerators.
    menu_host_ = make_menu_host(*this);
    menu_ = std::make_unique<MainMenu>(*this, *this, *menu_host_, menu_table(*this));
    // 29. Shown at once: wx would hold the first show back until the window
    // manager reports its frame sizes, and the show it then makes lays the
    // menu bar out in less room than its items need (a GTK critical on
    // stderr at every start). The frame is fitted once the sizes come.
    m_deferShow = false;
    Centre();
    Show();
    // Errors of the settings load, now that they can be heard.
    window_settings_->show_startup_errors();
    // Said once: a start without sound is otherwise silent with no reason given.
    if (audio::is_stand_in())
        post([this] { notify(_("No sound device could be opened: sounds and speech cannot be heard.") + "\n"); });
    // 30, 31: one-shot timers after the window is shown.
    if (setting_bool(*settings(), "check_updates_on_start", true)) {
        post_delayed(800, [this] { update_check_->start_silent_check(); });
    }
    post_delayed(2000, [this] { send_analytics("app_start", std::string(APP_VERSION)); });
    // 34, 35
    TolvanInterpreter* interpreter = &runs_->make_interpreter(interpreter_wiring());
    interpreter->programs_folder = window_settings_->programs_folder();
    // 37
    bind_events();
    // 38, 39: the start-up action decides what the conversational loop waits for.
    start_boxes_->set_startup_commands([this] { menu_->on_show_app_menu(); },
                                       [this] { catalog_command_->on_open_program_database(); });
    start_boxes_->decide(options_.show_start_boxes, window_settings_->is_first_run());
    // 40
    console_->start_loop();
    // 41: again once the window is realized, where the toolkit defers it.
    input_field->SetFocus();
    post([this] {
        if (!runs_->interpreter_is_running()) input_field->SetFocus();
    });
    // 32, 33, posted after the focus above so that it cannot take the
    // keyboard from the box; then the start-up action.
    start_boxes_->post_due_box();
}

MyFrame::~MyFrame() {
    focus_watch_.reset();
    menu_.reset();
    stop_workers();
}

void MyFrame::build_controls() {
    panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    editor = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_RICH2 | wxWANTS_CHARS | wxTE_DONTWRAP);
    sizer->Add(editor, 1, wxEXPAND | wxALL, 5);
    saved_state_->mark_editor_saved_state();
    output_text = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxTE_DONTWRAP);
    sizer->Add(output_text, 1, wxEXPAND | wxALL, 5);
    input_field = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_PROCESS_ENTER);
    sizer->Add(input_field, 0, wxEXPAND | wxALL, 5);
    key_sink = new KeySink(panel, *this);
    panel->SetSizer(sizer);
}

void MyFrame::bind_events() {
    focus_watch_ = std::make_unique<FocusWatch>(*keyboard_);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) { window_close_->on_close(event); });
    // The close handler's question about unsaved changes.
    window_close_->set_save_question([this] { return saved_state_->show_save_question(); });
    window_close_->set_save_on_close(
        [this](std::function<void()> heard) { program_saving_->on_save_program(std::move(heard)); });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        console_->on_activate(event.GetActive());
        event.Skip();
    });
    input_field->Bind(wxEVT_CHAR, &InputLine::on_input_field_char, input_line_.get());
    input_field->Bind(wxEVT_KEY_DOWN, &InputLine::on_input_field_key_down, input_line_.get());
    input_field->Bind(wxEVT_KEY_UP, &InputLine::on_input_field_key_up, input_line_.get());
    input_field->Bind(wxEVT_TEXT, &InputLine::on_input_field_text, input_line_.get());
    editor->Bind(wxEVT_KEY_DOWN, &EditorCommands::on_editor_key_down, editor_commands_.get());
    editor->Bind(wxEVT_CHAR, &EditorCommands::on_editor_char, editor_commands_.get());
    editor->Bind(wxEVT_KEY_UP, &EditorCommands::on_editor_key_up, editor_commands_.get());
    editor->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { program_sync_->on_editor_text(event); });
    // The output area has no keys of its own, but the menu's must work there.
    output_text->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (!menu_->handle_menu_keys(event)) event.Skip();
    });
    // The Editor items follow the editor's focus also when nothing else
    // changes (a dialog closed, a click): posted, so the focus has settled.
    for (auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS}) {
        // The editor loses the focus while the window is torn down too.
        editor->Bind(type, [this, alive = std::weak_ptr<bool>(alive_)](wxFocusEvent& event) {
            event.Skip();
            const auto a = alive.lock();
            if (a && *a) post([this] { menu_->update_menu_state(); });
        });
    }
}

void MyFrame::stop_workers() {
    if (workers_stopped_) return;
    workers_stopped_ = true;
    closing_ = true;
    *alive_ = false;
    {
        std::lock_guard lock(post_gate_->mutex);
        post_gate_->open = false;
    }
    if (output_area_) output_area_->stop_waiting();
    // Its jobs are posted to this window: it ends while posting still may.
    line_printer_->stop();
    // The loop may be inside a typed command: end it, then every wait it
    // could be in (the hand-off, speech completions).
    input_line_->hand_off().stop();
    console_->request_stop();
    start_boxes_->release_waits();
    runs_->stop_run();
    // The run's thread ends while speech is still served, so its last
    // request is completed.
    if (tts_interrupt_event) tts_interrupt_event->set();
    runs_->join_run_thread();
    // A loader still reporting needs the speech to finish its line.
    if (program_loading_) program_loading_->join_program_loaders();
    // A download under way gives up; a loader's interpreter work ends.
    if (catalog_download_) catalog_download_->stop_and_join();
    if (tts_worker) tts_worker->shutdown();
    console_->join_loop();
    if (sound_manager) sound_manager->stop();
    if (MemoryMap* memory = runs_->memory_map()) memory->save();
}

void MyFrame::post(std::function<void()> fn) {
    if (!wxTheApp) return;
    std::weak_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([this, alive, fn = std::move(fn)] {
        auto a = alive.lock();
        if (a && *a) run_reporting_failure(*this, fn);
    });
}

void MyFrame::post_delayed(int ms, std::function<void()> fn) {
    if (!on_gui_thread()) {
        post([this, ms, fn = std::move(fn)]() mutable { post_delayed(ms, std::move(fn)); });
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    if (timers_) timers_->start(ms, [this, alive, fn = std::move(fn)] {
        auto a = alive.lock();
        if (a && *a) run_reporting_failure(*this, fn);
    });
}

void MyFrame::report_failure(const std::exception_ptr& failure) {
    notify(format_message(_("ERROR: %s"), std::vector<MessageArg>{exception_text(failure)}) + "\n");
}

bool MyFrame::on_gui_thread() const { return wxThread::IsMain(); }

SettingsSnapshot MyFrame::settings() const { return window_settings_->settings(); }

std::unique_ptr<SpeechPlatform> MyFrame::make_speech_platform() const {
    return options_.make_speech_platform ? options_.make_speech_platform() : make_speech_platform_from_env();
}

std::unique_ptr<CtrlKeyProbe> MyFrame::make_box_ctrl_key_probe() const {
    return options_.make_ctrl_key_probe ? options_.make_ctrl_key_probe() : make_ctrl_key_probe();
}

void MyFrame::send_analytics(const std::string& action, const std::string& data) {
    online_->send_analytics(action, data);
}

void MyFrame::focus_window_keys() {
    if (key_sink) key_sink->SetFocus();
}

}  // namespace tolvan
