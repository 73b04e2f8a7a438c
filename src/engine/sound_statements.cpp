// PITCH, CLICK, BEEP and SOUND. The interpreter never plays audio itself:
// it hands a request to the sound manager and waits for it, so sounds and
// spoken output keep program order. CLICK, BEEP and SOUND report their own
// argument errors as output lines and let the program go on.
#include <algorithm>
#include <memory>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// Puts the request on the sound queue and waits until the manager is done
// with it. The manager completes every request however it ends.
void play_and_wait(SoundQueue& queue, SoundRequest request, const std::shared_ptr<Event>& done) {
    queue.put(std::move(request));
    done->wait();
}

}  // namespace

void TolvanInterpreter::execute_pitch(std::span<const Token> args) {
    if (args.empty()) throw ValueError(_("PITCH command requires an argument."));
    const std::int64_t value = to_whole_clamped(eval_expr_from_tokens(args));
    if (value < 0 || value > 255) throw ValueError(_("PITCH value must be in range 0–255."));
    pitch_period = value;
}

void TolvanInterpreter::execute_click(std::span<const Token> args) {
    try {
        if (args.empty()) throw ValueError(_("CLICK command requires a sound number."));
        const std::int64_t number = to_whole_clamped(eval_expr_from_tokens(args));
        if (number < 0 || number > 19) throw ValueError(_("CLICK sound number must be between 0 and 19."));
        if (!sound_queue) return;
        auto done = std::make_shared<Event>();
        play_and_wait(*sound_queue, make_click(number, pitch_period.load(), done), done);
    } catch (const ValueError& e) {
        output_message(format_message(_("Invalid parameters in CLICK: %s"), std::vector<MessageArg>{e.what()}));
    }
}

void TolvanInterpreter::execute_beep(std::span<const Token> args) {
    if (!args.empty()) {
        output_message(_("Syntax error: BEEP takes no arguments."));
        return;
    }
    if (!sound_queue) return;
    auto done = std::make_shared<Event>();
    play_and_wait(*sound_queue, BeepCmd{done}, done);
}

void TolvanInterpreter::execute_sound(std::span<const Token> args) {
    try {
        const std::vector<TokenList> parts = split_args_by_delimiter(args, ";");
        if (parts.empty()) throw ValueError(_("SOUND command requires at least one frequency."));
        std::vector<double> frequencies;
        for (const TokenList& piece : split_args_by_delimiter(parts[0], ","))
            frequencies.push_back(to_number(eval_expr_from_tokens(piece)));
        if (parts.size() > 1) sound_length = to_whole_clamped(eval_expr_from_tokens(parts[1]));
        if (parts.size() > 2) sound_shape = std::min<std::int64_t>(to_whole_clamped(eval_expr_from_tokens(parts[2])), 9);
        if (!sound_queue) return;
        auto done = std::make_shared<Event>();
        play_and_wait(*sound_queue,
                      make_sound(std::move(frequencies), static_cast<double>(sound_length), sound_shape, done), done);
    } catch (const ValueError& e) {
        output_message(format_message(_("Invalid parameters in SOUND: %s"), std::vector<MessageArg>{e.what()}));
    } catch (const IndexError& e) {
        output_message(format_message(_("Invalid parameters in SOUND: %s"), std::vector<MessageArg>{e.what()}));
    } catch (const TypeError& e) {
        output_message(format_message(_("Invalid parameters in SOUND: %s"), std::vector<MessageArg>{e.what()}));
    }
}

}  // namespace tolvan
