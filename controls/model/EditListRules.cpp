#include "controls/model/EditListRules.h"

#include "catalogue/DoubleEx.h"
#include "util/TextCompare.h"

#include <utility>

namespace toroxa
{

ECellEditor EditorForColumn(const ColumnKindRule& rule, int column, bool editable)
{
    if (!editable || !rule)
        return ECellEditor::None;
    switch (rule(column))
    {
    case 0:
        return ECellEditor::Text;
    case 1:
        return column == 1 ? ECellEditor::Choice : ECellEditor::None;
    default:
        return ECellEditor::None;
    }
}

std::optional<std::string> MatchChoice(const std::vector<std::string>& choices, const std::string& text)
{
    for (const auto& choice : choices)
        if (EqualsIgnoringCase(choice, text))
            return choice;
    return std::nullopt;
}

int FirstChoiceWithPrefix(const std::vector<std::string>& choices, const std::string& text)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].size() >= text.size() && EqualsIgnoringCase(choices[i].substr(0, text.size()), text))
            return static_cast<int>(i);
    return -1;
}

bool IsNumberText(const std::string& text)
{
    doubleEx number;
    return number.Parse(text) && !number.HasUnrecognisedSuffix();
}

CCellEditSession::CCellEditSession(int row, int column, ECellEditor editor, std::string initialText)
    : m_row(row), m_column(column), m_editor(editor), m_initial(std::move(initialText))
{
}

void CCellEditSession::OnRowInserted(int row)
{
    if (m_row >= 0 && row <= m_row)
        ++m_row;
}

void CCellEditSession::OnRowDeleted(int row)
{
    if (m_row < 0)
        return;
    if (row == m_row)
        m_row = -1;
    else if (row < m_row)
        --m_row;
}

void CCellEditSession::OnAllRowsDeleted()
{
    m_row = -1;
}

SEditOutcome CCellEditSession::Finish(const std::string& text, bool cancelled,
                                      const std::vector<std::string>& choices, bool numeric) const
{
    SEditOutcome outcome;
    outcome.row = m_row;
    outcome.column = m_column;
    outcome.text = text;
    if (m_row < 0)
    {
        outcome.kind = SEditOutcome::Kind::Refused;
        outcome.refusal = ERefusal::RowVanished;
        return outcome;
    }
    outcome.notify = true;
    if (cancelled || text == m_initial)
    {
        outcome.kind = cancelled ? SEditOutcome::Kind::Cancelled : SEditOutcome::Kind::Write;
        return outcome;
    }
    if (m_editor == ECellEditor::Choice)
    {
        if (auto listed = MatchChoice(choices, text))
        {
            outcome.kind = SEditOutcome::Kind::Write;
            outcome.text = *listed;
        }
        else
        {
            outcome.kind = SEditOutcome::Kind::Refused;
            outcome.refusal = ERefusal::NotAChoice;
        }
        return outcome;
    }
    if (numeric && !text.empty() && !IsNumberText(text))
    {
        outcome.kind = SEditOutcome::Kind::Refused;
        outcome.refusal = ERefusal::NotANumber;
        return outcome;
    }
    outcome.kind = SEditOutcome::Kind::Write;
    return outcome;
}

} // namespace toroxa
