// Opening and scrolling drop-down lists: our combo box over 1,000 items and our string picker over 200,
// beside GTK 4's GtkDropDown over a GtkStringList of the same 1,000 strings, in one program. Run it under
// xvfb-run: GTK draws into its window on the X display, ours draws through the Direct3D 11 device over the
// GL engine (the same Mesa) and reads the frame back. "Open" times a click to the first drawn frame of the
// open list; "Scroll" times one frame after the list moved by a row and a half. Compare the Ours* and Peer*
// lines of one run; the CPU column shows the work where GTK's frame clock paces its frames.
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/forms/FormWidgetTags.h"
#include "engine/ui/forms/UISelectorPicker.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/Hints.h"
#include "engine/ui/widgets/InputState.h"

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr int kComboItems = 1000;
constexpr int kPickerItems = 200;
constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
constexpr float kRowStep = 36.0f;

std::string itemText(int i) {
    return "Instrument " + std::to_string(i);
}

struct TextItem : Dfc::ModelBase {
    explicit TextItem(std::string t)
        : text(std::move(t)) {}
    std::string text;
};

// A row with its text, as the combo boxes of the program make them.
class TextRowFactory : public Dfc::ViewFactory {
public:
    std::unique_ptr<Dfc::View> create(Dfc::ModelBase* item, New::ItemsControl*) override {
        auto view = std::make_unique<Dfc::View>();
        view->model = item;
        UIElement::applyStyleText(view.get(), "w=fill; h=24; font=default; fontScale=0.24; textAlign=left;");
        if (auto* text = dynamic_cast<TextItem*>(item))
            view->setText(UString::fromUtf8(text->text));
        return view;
    }
};

// Our element tree on the device, with the widgets' markup, the pointer routed as the window's events are.
struct Ours {
    renderer::canvastest::GlCanvasFixture gl;
    std::unique_ptr<renderer::testing::FontEnvironment> fonts;
    std::unique_ptr<test::TestUIEnvironment> env;
    PointerRouter router;
    UIElement* root = nullptr;
    New::ComboBox* combo = nullptr;
    UISelectorPicker<std::string>* picker = nullptr;
    TextRowFactory factory;
    std::vector<std::unique_ptr<TextItem>> itemStore;
    Dfc::ModelVector items;
    bool available = false;

    Ours() {
        setLogLevel(spdlog::level::warn);
        if (!gl.start(renderer::canvastest::Backend::D3D11, kWidth, kHeight))
            return;
        fonts = std::make_unique<renderer::testing::FontEnvironment>();
        env = std::make_unique<test::TestUIEnvironment>();
        renderer::api::IDevice* device = gl.device;
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource([device] { return device; });
        gl.canvas->setFontManager(MVRenderer::instance()->fontManager());
        MVScreen* screen = MVScreen::instance();
        screen->m_uiScale = 1.0f;
        screen->m_dpiFactor = 1.0f;
        screen->setSize(kWidth, kHeight, 0, false);
        ui::styles::installCssValueParser();
        registerBasicWidgets();
        registerFormWidgets();
        UIBuilder* builder = UIBuilder::instance();
        builder->loadAttributeBundlesFile();
        builder->parser().templateStore().loadCollection("layouts/layout_templates_common.vui");
        ThemeManager::instance()->setTheme("black");

        root = new UIElement();
        root->setSize(float(kWidth), float(kHeight));
        setHintRoot(root);
        router.setOverlayRoot(root);
        InputState::instance().setPointerDispatcher(
            [this](float x, float y, int kind, int index) { router.route(x, y, kind, index); });

        for (int i = 0; i < kComboItems; ++i) {
            itemStore.push_back(std::make_unique<TextItem>(itemText(i)));
            items.append(itemStore.back().get());
        }
        std::string pickerItems;
        for (int i = 0; i < kPickerItems; ++i)
            pickerItems += (i ? "|" : "") + itemText(i);
        builder->parser().buildFromText(root, "combobox(combo) x=40; y=40; w=300; h=30; {}");
        builder->parser().buildFromText(
            root,
            "picker_string(picker) template=select_text; x=500; y=40; w=300; isLocalized=false; value=\"" +
                itemText(0) + "\"; items=\"" + pickerItems + "\"; {}");
        combo = dynamic_cast<New::ComboBox*>(root->findChild("combo"));
        picker = dynamic_cast<UISelectorPicker<std::string>*>(root->findChild("picker"));
        if (!combo || !picker || !picker->bExpand)
            return;
        combo->setItemFactory(&factory);
        combo->setItems(&items);
        combo->setCurrentIndex(0);
        frame();
        available = true;
    }

    void frame() {
        env->advance(16);
        env->runDueTasks();
        UIElement::deletePending();
        UIElement::updateTree(root);
        root->render(*gl.canvas);
        benchmark::DoNotOptimize(gl.render(0xFF000000u).pixels.data());
    }
    void click(UIElement* element) {
        const auto rect = element->getGlobalRect(false);
        const float x = (rect.left + rect.right) * 0.5f;
        const float y = (rect.top + rect.bottom) * 0.5f;
        InputState& input = InputState::instance();
        input.pushPointer(x, y, 0, false);
        input.pushButton(InputState::ButtonLeft, true);
        input.processEvents();
        input.pushPointer(x, y, 0, false);
        input.pushButton(InputState::ButtonLeft, false);
        input.processEvents();
        router.endFrame();
    }
};

Ours* ours(benchmark::State& state) {
    static Ours* instance = new Ours();
    if (!instance->available) {
        state.SkipWithError("no OpenGL 3.3 context, or the widgets did not build");
        return nullptr;
    }
    return instance;
}

// GTK's drop-down in a window of the X display; the frame clock of its popover's surface reports each painted
// frame.
struct Peer {
    GtkWidget* window = nullptr;
    GtkWidget* dropdown = nullptr;
    GtkWidget* popover = nullptr;
    GtkAdjustment* scroll = nullptr;
    bool painted = false;
    bool available = false;

    Peer() {
        // GTK's GL over EGL, as ours: its GLX path fails on this thread once an EGL context was current.
        g_setenv("GDK_DEBUG", "gl-egl", FALSE);
        if (!gtk_init_check())
            return;
        GtkStringList* list = gtk_string_list_new(nullptr);
        for (int i = 0; i < kComboItems; ++i)
            gtk_string_list_append(list, itemText(i).c_str());
        window = gtk_window_new();
        gtk_window_set_default_size(GTK_WINDOW(window), int(kWidth), int(kHeight));
        dropdown = gtk_drop_down_new(G_LIST_MODEL(list), nullptr);
        gtk_widget_set_halign(dropdown, GTK_ALIGN_START);
        gtk_widget_set_valign(dropdown, GTK_ALIGN_START);
        gtk_widget_set_size_request(dropdown, 300, 30);
        gtk_window_set_child(GTK_WINDOW(window), dropdown);
        gtk_window_present(GTK_WINDOW(window));
        waitUntil([this] { return gtk_widget_get_mapped(window); });
        settle();
        for (GtkWidget* child = gtk_widget_get_first_child(dropdown); child;
             child = gtk_widget_get_next_sibling(child)) {
            if (GTK_IS_POPOVER(child))
                popover = child;
        }
        if (!popover) {
            getLogger().warn("GTK: no popover under the drop-down");
            return;
        }
        // The first opening realizes the popover's surface, whose renders are then counted.
        g_signal_emit_by_name(dropdown, "activate");
        waitUntil([this] { return gtk_widget_get_mapped(popover); });
        settle();
        GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(popover));
        if (!surface) {
            getLogger().warn("GTK: the popover has no surface");
            return;
        }
        GdkFrameClock* clock = gdk_surface_get_frame_clock(surface);
        if (!clock) {
            getLogger().warn("GTK: the popover's surface has no frame clock");
            return;
        }
        g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                             static_cast<Peer*>(self)->painted = true;
                         }),
                         this);
        GtkWidget* scrolled = find(popover, GTK_TYPE_SCROLLED_WINDOW);
        if (!scrolled) {
            getLogger().warn("GTK: no scrolled window in the popover");
            return;
        }
        scroll = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled));
        close();
        available = true;
    }

    static GtkWidget* find(GtkWidget* widget, GType type) {
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type))
            return widget;
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
             child = gtk_widget_get_next_sibling(child)) {
            if (GtkWidget* found = find(child, type))
                return found;
        }
        return nullptr;
    }
    template <class F> static void waitUntil(F done) {
        const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        while (!done() && g_get_monotonic_time() < deadline)
            g_main_context_iteration(nullptr, FALSE);
    }
    // Runs the main loop until nothing is pending.
    static void settle() {
        for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i)
            g_main_context_iteration(nullptr, FALSE);
    }
    void waitForPaint() {
        waitUntil([this] { return painted; });
    }
    void open() {
        painted = false;
        g_signal_emit_by_name(dropdown, "activate");
        waitForPaint();
    }
    void close() {
        gtk_popover_popdown(GTK_POPOVER(popover));
        settle();
    }
};

Peer* peer(benchmark::State& state) {
    static Peer* instance = new Peer();
    if (!instance->available) {
        state.SkipWithError("no X display for GTK, or its drop-down has no popover list");
        return nullptr;
    }
    return instance;
}

void BM_OursComboOpen1000(benchmark::State& state) {
    Ours* o = ours(state);
    if (!o)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        o->combo->close();
        o->frame();
        state.ResumeTiming();
        o->click(o->combo);
        o->frame();
    }
    if (!o->combo->isOpen())
        state.SkipWithError("the combo box did not open");
}

void BM_OursComboScroll1000(benchmark::State& state) {
    Ours* o = ours(state);
    if (!o)
        return;
    if (!o->combo->isOpen())
        o->combo->open();
    o->frame();
    New::LeanListbox* list = o->combo->list();
    const float end = list->contentHeight() - list->getHeight();
    float top = 0.0f;
    for (auto _ : state) {
        top = top + kRowStep > end ? 0.0f : top + kRowStep;
        list->setScrollOffset(0.0f, -top);
        o->frame();
    }
    o->combo->close();
    o->frame();
}

void BM_OursPickerOpen200(benchmark::State& state) {
    Ours* o = ours(state);
    if (!o)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        o->picker->close();
        o->frame();
        state.ResumeTiming();
        o->click(o->picker->bExpand);
        o->frame();
    }
    if (!o->picker->isOpen())
        state.SkipWithError("the picker did not open");
    o->picker->close();
    o->frame();
}

void BM_OursPickerScroll200(benchmark::State& state) {
    Ours* o = ours(state);
    if (!o)
        return;
    if (!o->picker->isOpen())
        o->picker->toggle();
    o->frame();
    UIElement* items = o->picker->pItems;
    const float end = items->contentHeight() - items->getHeight();
    float top = 0.0f;
    for (auto _ : state) {
        top = top + kRowStep > end ? 0.0f : top + kRowStep;
        items->setScrollOffset(0.0f, -top);
        o->frame();
    }
    o->picker->close();
    o->frame();
}

void BM_PeerDropDownOpen1000(benchmark::State& state) {
    Peer* p = peer(state);
    if (!p)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        p->close();
        state.ResumeTiming();
        p->open();
    }
    if (!p->painted)
        state.SkipWithError("GTK drew no frame of the open list");
    p->close();
}

void BM_PeerDropDownScroll1000(benchmark::State& state) {
    Peer* p = peer(state);
    if (!p)
        return;
    p->open();
    const double end = gtk_adjustment_get_upper(p->scroll) - gtk_adjustment_get_page_size(p->scroll);
    double top = 0.0;
    for (auto _ : state) {
        top = top + kRowStep > end ? 0.0 : top + kRowStep;
        p->painted = false;
        gtk_adjustment_set_value(p->scroll, top);
        p->waitForPaint();
    }
    p->close();
}

// Ours first: GTK then makes its own GL context current on this thread, and ours draws no more.
BENCHMARK(BM_OursComboOpen1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursComboScroll1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursPickerOpen200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursPickerScroll200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerDropDownOpen1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerDropDownScroll1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace F2
