#pragma once
// The core editor's dialog ("Enter core"): vendor, family and material
// lists, the core's dimensions with its AL value, and the drawing of the
// chosen family's shape.

#include "dataentry/dialogs/RecordEditorDialog.h"
#include "dataentry/editors/CoreEditorPresenter.h"
#include "dataentry/editors/EditorAdapters.h"

class wxChoice;
class wxStaticBitmap;

namespace toroxa
{

class CMaterialList;

class CCorenewDialog : public TRecordEditorDialog<ICoreEditorView>
{
public:
    CCorenewDialog(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    int ShowModal() override;

    void SetChoices(int field, const std::vector<std::string>& entries) override;
    int GetSelection(int field) const override;
    void SetSelection(int field, int index) override;
    void SetMaterialRows(const std::vector<std::vector<std::string>>& rows) override;
    void SetShapeLabels(const SCoreShapeLabels& labels) override;
    void ShowPicture(CorePicture picture) override;
    void SetBusy(bool busy) override;

private:
    wxChoice* List(int field) const;

    wxChoice* m_vendor = nullptr;
    wxChoice* m_family = nullptr;
    CMaterialList* m_material = nullptr;
    SEditLabels m_height, m_width, m_lx, m_ly;
    wxStaticBitmap* m_picture = nullptr;
    CorePicture m_shown = CorePicture::None;
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CCoreEditorPresenter m_presenter;
};

} // namespace toroxa
