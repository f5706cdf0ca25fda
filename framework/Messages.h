#pragma once
// Raising numbered messages: show them in a message box or take their text.
//
// A message is named by its module ("DUZUVER", "VMCOMMN") and number. Values
// (int, long, unsigned long, char, double, float, const char*, std::string)
// are substituted in the order written. Results: the text operations give 0
// with the caller's text set, or -1 with it unchanged when no message could
// be raised; the box operations give the box's result, or -1 (nothing shown).

#include "framework/ErrorManager.h"
#include "framework/MessageLibrary.h"
#include "framework/MessagePresenter.h"

#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

namespace toroxa
{

/// The kinds of value a message can carry.
template <class T>
concept MessageValue = std::same_as<T, int> || std::same_as<T, long> || std::same_as<T, unsigned long> ||
                       std::same_as<T, char> || std::same_as<T, double> || std::same_as<T, float> ||
                       std::same_as<T, const char*> || std::same_as<T, char*> || std::same_as<T, std::string>;

/// One to eight values of those kinds (string literals included).
template <class... T>
concept MessageValues = sizeof...(T) >= 1 && sizeof...(T) <= 8 && (MessageValue<std::decay_t<T>> && ...);

// Status-level operations: each takes the current message of a status.

int vmStatusToText(std::string& text, QbStatus& status);
/// The text after its first ':' and the blanks that follow it; the whole
/// text when it has no ':'. Not logged.
int vmStatusToTextAfterColon(std::string& text, QbStatus& status);
int vmStatusToExtHelp(std::string& text, QbStatus& status);
/// Style 0 takes the icon of the message's type: 1 error, 4 warning,
/// 5 information, 7 question, any other none.
int vmStatusMessageBox(QbStatus& status, unsigned style, unsigned helpContext);

/// The style a box gets: the caller's style, or for style 0 the icon of type.
unsigned vmStyleForMessageType(unsigned style, int type);

// Entry points without values.

int vmMessageBox(const char* module, unsigned long number, unsigned style, unsigned helpContext);
int vmGetMessageText(std::string& text, const char* module, unsigned long number);
int vmGetMessageTextAfterColon(std::string& text, const char* module, unsigned long number);
int vmGetMessageExtHelp(std::string& text, const char* module, unsigned long number);

// Typed families: the same, with the values added in order.

inline void vmAddParameter(QbParamList& list, float value)
{
    list.addParameterToList(static_cast<double>(value));
}

inline void vmAddParameter(QbParamList& list, char* value)
{
    list.addParameterToList(static_cast<const char*>(value));
}

template <class T>
void vmAddParameter(QbParamList& list, const T& value)
{
    list.addParameterToList(value);
}

/// Appends the values to a parameter list.
template <class... T>
    requires MessageValues<T...>
void vmAddParameters(QbParamList& list, const T&... values)
{
    (vmAddParameter(list, values), ...);
}

/// A status holding the message with its values (none, or one to eight),
/// the module's catalogues loaded first: what every entry point raises.
template <class... T>
    requires(sizeof...(T) == 0 || MessageValues<T...>)
QbStatus vmRaiseMessage(const char* module, unsigned long number, const T&... values)
{
    vmErrorManager::GetInstance().LoadModule(module);
    QbParamList list;
    (vmAddParameter(list, values), ...);
    QbStatus status;
    status.addMessage(module, number, nullptr, list.getParameterList());
    return status;
}

/// Adds one message with its values to a status.
template <class... T>
    requires MessageValues<T...>
mesk_error_code vmAddStatusMessage(QbStatus& status,
                                   const char* module,
                                   unsigned long number,
                                   const void* extra,
                                   const T&... values)
{
    QbParamList list;
    vmAddParameters(list, values...);
    return status.addMessage(module, number, extra, list.getParameterList());
}

template <class... T>
    requires MessageValues<T...>
int vmGetMessageText(std::string& text, const char* module, unsigned long number, const T&... values)
{
    QbStatus status = vmRaiseMessage(module, number, values...);
    return vmStatusToText(text, status);
}

template <class... T>
    requires MessageValues<T...>
int vmGetMessageTextAfterColon(std::string& text, const char* module, unsigned long number, const T&... values)
{
    QbStatus status = vmRaiseMessage(module, number, values...);
    return vmStatusToTextAfterColon(text, status);
}

template <class... T>
    requires MessageValues<T...>
int vmMessageBox(const char* module, unsigned long number, unsigned style, unsigned helpContext, const T&... values)
{
    QbStatus status = vmRaiseMessage(module, number, values...);
    return vmStatusMessageBox(status, style, helpContext);
}

// Session log and helpers.

/// Appends text and a newline to the file named by VELMAR_LOG_MESK_MESSAGES
/// (read on every call); does nothing when it is unset or cannot be opened.
void vmLogMeskMessage(const std::string& text);

/// A function that also receives every box text while the variable
/// VELMAR_DUMP_MSGBOX_MESSAGES_IN_SESSION_LOG is set. Null at start.
using vmSessionLogCallback = void (*)(const char* text);
void vmSetSessionLogCallback(vmSessionLogCallback callback);

/// Finds a tag "(MODULE-NUMBER)" in text: the first '(', '-' and ')' of the
/// whole text must stand in that order. 0 when found, 1 (outputs unchanged)
/// when not.
int vmParseMessageTag(const char* text, std::string& module, int* number);

/// Shows a given text in a message box.
int vmTextMessageBox(const std::string& text, unsigned style, unsigned helpContext);

/// A resource string of the program (the "vmFerrodyn" catalogue); empty when
/// there is no such string.
std::string vmLoadString(unsigned long id);

/// Every message of a module (its catalogues are loaded first), by number.
std::vector<SCatalogueEntry> vmEnumerateCatalogue(const char* module);

// Do-not-show-again boxes.

/// Section of the application profile that keeps remembered answers.
inline constexpr const char* kDnsSection = "Donot Show Dialog";

/// Captions of the first, second and third button; owned by the caller.
struct vmDnsButtonCaptions
{
    const char* first = nullptr;
    const char* second = nullptr;
    const char* third = nullptr;
};

/// The profile key of a message's remembered answer ("DUZUVER-1002").
std::string vmDnsKey(const char* module, int number);

/// The remembered answer (IDYES 6, IDNO 7 or IDABORT 3), or 0 when none is
/// remembered; any other stored value counts as none.
int vmGetRememberedAnswer(const char* module, int number);

/// The captions the box shows for a button set (and the caller's captions
/// for sets 1 to 4 and 6).
std::vector<std::string> vmDnsButtonLabels(unsigned buttonSet, const vmDnsButtonCaptions* captions);

/// The icon shown for a box icon value.
DnsIcon vmDnsIconFor(unsigned icon);

int vmStatusDnsBox(QbStatus& status,
                   const char* module,
                   unsigned long number,
                   unsigned buttonSet,
                   unsigned icon,
                   int context,
                   bool showCheckBox);
int vmStatusDnsBoxEx(QbStatus& status,
                     const char* module,
                     unsigned long number,
                     unsigned buttonSet,
                     unsigned icon,
                     int context,
                     bool showCheckBox,
                     const vmDnsButtonCaptions* captions);

int vmDnsMessageBox(const char* module,
                    unsigned long number,
                    unsigned buttonSet,
                    unsigned icon,
                    int context,
                    bool showCheckBox);
int vmDnsMessageBoxEx(const char* module,
                      unsigned long number,
                      unsigned buttonSet,
                      unsigned icon,
                      int context,
                      bool showCheckBox,
                      const vmDnsButtonCaptions* captions);

template <class... T>
    requires MessageValues<T...>
int vmDnsMessageBox(const char* module,
                    unsigned long number,
                    unsigned buttonSet,
                    unsigned icon,
                    int context,
                    bool showCheckBox,
                    const T&... values)
{
    QbStatus status = vmRaiseMessage(module, number, values...);
    return vmStatusDnsBox(status, module, number, buttonSet, icon, context, showCheckBox);
}

template <class... T>
    requires MessageValues<T...>
int vmDnsMessageBoxEx(const char* module,
                      unsigned long number,
                      unsigned buttonSet,
                      unsigned icon,
                      int context,
                      bool showCheckBox,
                      const vmDnsButtonCaptions* captions,
                      const T&... values)
{
    QbStatus status = vmRaiseMessage(module, number, values...);
    return vmStatusDnsBoxEx(status, module, number, buttonSet, icon, context, showCheckBox, captions);
}

} // namespace toroxa
