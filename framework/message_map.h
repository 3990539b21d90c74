#pragma once
// Message maps. Each window class has one static table of entries binding
// messages, WM_COMMAND ids, command-state queries and WM_NOTIFY codes to its
// handlers, chained to the table of its base class:
//
//   const MessageEntry CMainDlg::kMessageEntries[] = {
//       OnMessage<WM_PAINT, &CMainDlg::OnPaint>(),
//       OnControl<IDC_START, BN_CLICKED, &CMainDlg::OnStart>(),
//       OnCommand<ID_DRAW_LINE, &CMainDlg::OnDrawLine>(),
//       OnUpdateCommand<ID_DRAW_LINE, &CMainDlg::OnUpdateDrawLine>(),
//       OnNotify<TTN_NEEDTEXTW, &CMainDlg::OnToolTipNeedText>(),
//   };
//   constinit const MessageMap CMainDlg::kMessageMap{&CDialog::kMessageMap, kMessageEntries};
//
// The entries are built at compile time; the first entry that matches, from
// the most derived table to the base, handles the message.

#include <windows.h>

#include <cstdint>
#include <span>

#include "framework/message_crackers.h"

class CWnd;

using MessageThunk = LRESULT (*)(CWnd& wnd, WPARAM wParam, LPARAM lParam);

enum class EntryKind : uint8_t {
    Message,       // `code` is the message
    Command,       // WM_COMMAND: `id` and the notification `code`
    CommandState,  // the state query of command `id`
    Notify,        // WM_NOTIFY: the notification `code` from control `id`
    Registered,    // a message whose number `registered` gives at run time
};

// The id of a notification entry that takes the code from any control.
inline constexpr UINT_PTR kAnyControl = static_cast<UINT_PTR>(-1);

struct MessageEntry {
    EntryKind kind;
    UINT code;
    UINT_PTR id;
    MessageThunk thunk;
    // EntryKind::Registered: the message's number, 0 if it has none.
    UINT (*registered)() = nullptr;
};

struct MessageMap {
    const MessageMap* base;
    std::span<const MessageEntry> entries;
};

namespace message_map_detail {

template <class Member>
struct MemberOf;

template <class Class, class Type>
struct MemberOf<Type Class::*> {
    using ClassType = Class;
};

template <auto Handler>
using HandlerClass = typename MemberOf<decltype(Handler)>::ClassType;

template <class Cracker, auto Handler>
LRESULT Thunk(CWnd& wnd, WPARAM wParam, LPARAM lParam)
{
    return Cracker::template Call<Handler>(static_cast<HandlerClass<Handler>&>(wnd), wParam,
                                           lParam);
}

// Asked once; the system gives every program the same number for a name.
template <const wchar_t* Name>
UINT RegisteredMessageNumber()
{
    static const UINT number = ::RegisterWindowMessageW(Name);
    return number;
}

}  // namespace message_map_detail

// A window message with a cracker in message_crackers.h.
template <UINT Message, auto Handler>
constexpr MessageEntry OnMessage()
{
    return {EntryKind::Message, Message, 0,
            &message_map_detail::Thunk<MessageCracker<Message>, Handler>};
}

// A private message of the program: the handler takes wParam and lParam.
template <UINT Message, auto Handler>
constexpr MessageEntry OnPrivateMessage()
{
    return {EntryKind::Message, Message, 0,
            &message_map_detail::Thunk<PrivateMessageCracker, Handler>};
}

// A message known by name (RegisterWindowMessageW), such as the shell's
// "TaskbarCreated": the handler takes wParam and lParam. `Name` is a constant
// array of static storage.
template <const wchar_t* Name, auto Handler>
constexpr MessageEntry OnRegisteredMessage()
{
    return {EntryKind::Registered, 0, 0, &message_map_detail::Thunk<PrivateMessageCracker, Handler>,
            &message_map_detail::RegisteredMessageNumber<Name>};
}

// A command from a menu, an accelerator or a toolbar button (code 0).
template <UINT_PTR Id, auto Handler>
constexpr MessageEntry OnCommand()
{
    return {EntryKind::Command, 0, Id, &message_map_detail::Thunk<CommandCracker, Handler>};
}

// A notification code of a control, such as BN_CLICKED or EN_SETFOCUS.
template <UINT_PTR Id, UINT Code, auto Handler>
constexpr MessageEntry OnControl()
{
    return {EntryKind::Command, Code, Id, &message_map_detail::Thunk<CommandCracker, Handler>};
}

// The check and enable state of command `Id`.
template <UINT_PTR Id, auto Handler>
constexpr MessageEntry OnUpdateCommand()
{
    return {EntryKind::CommandState, 0, Id,
            &message_map_detail::Thunk<CommandStateCracker, Handler>};
}

// A WM_NOTIFY code from any control.
template <UINT Code, auto Handler>
constexpr MessageEntry OnNotify()
{
    return {EntryKind::Notify, Code, kAnyControl,
            &message_map_detail::Thunk<NotifyCracker, Handler>};
}
