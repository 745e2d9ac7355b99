#pragma once
// A window with one of each panel control, bound to an editor core with no
// ports open: the program's window until the panel itself is built.

#include "app/EditorCore.h"
#include "controls/PanelArt.h"
#include "controls/logic/CoreControlHost.h"

#include <QWidget>
#include <map>
#include <memory>

namespace ondrix {

class ControlGallery : public QWidget {
  public:
    explicit ControlGallery(EditorCore& core);
    ~ControlGallery() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    class Host;
    class Mixer;

    void Redraw(int id);
    void RedrawAll();
    void Build();

    PanelResources resources_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Mixer> mixer_;
    std::map<int, QWidget*> controls_; // children, owned by the window
};

} // namespace ondrix
