/*
 * Drives one WebKitGTK view inside an off-screen GTK window and gives its owner pixels and events.
 * Calls from the owner go down to the view as loads, scripts and hand-made GDK input events; the
 * view's signals come back through static handlers, which find the page in their data pointer and
 * report to events_. Flags set before a load tell the later signals whose load it was. The scroll
 * position is fetched by an asynchronous script, so it arrives after the call that asked for it,
 * possibly after the page is gone.
 */
#include "platform/web/webkit/WebKitPage.h"

#include <algorithm>
#include <cmath>
#include <gdk/gdkx.h>
#include <string_view>
#include <utility>

namespace platform::web {
namespace {

// WebKitGTK turns one step of a smooth scroll into this many pixels.
constexpr double pixelsPerScrollStep = 40;

// A pointer event of ours at a point of the view's window: button and scroll events alike.
template <class PointerEvent>
void placePointerEvent(PointerEvent& event, GdkWindow* window, double x, double y) {
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
    event.window = GDK_WINDOW(g_object_ref(window));
    event.send_event = TRUE;
    event.time = GDK_CURRENT_TIME;
    event.x = x;
    event.y = y;
    event.x_root = x;
    event.y_root = y;
}

// The addresses a page's top-level navigation may show here; sub-resources (data:, blob:) and
// frames load as the engine loads them.
bool isShownScheme(std::string_view url) {
    for (const std::string_view scheme : {"http:", "https:", "about:", "data:", "blob:"}) {
        if (url.size() >= scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), url.begin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            return true;
        }
    }
    return false;
}

// Tells the domain apart before the code, as code numbers repeat between domains. An I/O code
// without a case leaves the switch, matches no later domain and ends as transferFailed, like an
// error of an unlisted domain. The error must not be null.
net::HttpErrorKind errorKind(const GError* error) {
    if (error->domain == G_RESOLVER_ERROR) {
        return net::HttpErrorKind::cannotFindHost;
    }
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return net::HttpErrorKind::cannotConnectToHost;
        case G_IO_ERROR_TIMED_OUT:
            return net::HttpErrorKind::timedOut;
        case G_IO_ERROR_CONNECTION_CLOSED:
            return net::HttpErrorKind::networkConnectionLost;
        default:
            break;
        }
    }
    if (error->domain == G_TLS_ERROR) {
        return net::HttpErrorKind::secureConnectionFailed;
    }
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL) {
        return net::HttpErrorKind::invalidUrl;
    }
    if (error->domain == WEBKIT_POLICY_ERROR) {
        return net::HttpErrorKind::cannotDecodeResponse;
    }
    return net::HttpErrorKind::transferFailed;
}

// A script's value as the web view hands it on: text as it is, nothing as empty text, other
// values as JSON.
std::string valueText(JSCValue* value) {
    // Tested first, because the conversion below would turn these into the words "undefined" and
    // "null".
    if (jsc_value_is_undefined(value) || jsc_value_is_null(value)) {
        return "";
    }
    char* text = jsc_value_is_string(value) || jsc_value_is_number(value) || jsc_value_is_boolean(value)
                     ? jsc_value_to_string(value)
                     : jsc_value_to_json(value, 0);
    // A null text, where the conversion gave nothing, becomes an empty string; g_free accepts
    // null.
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

// Carries the completion through the untyped pointer of a C callback: evaluateJavaScript allocates
// it, evaluated frees it.
struct Evaluation {
    std::function<void(Result<std::string>)> completion;
};

// GIO calls this for a cancelled evaluation too, so the Evaluation is taken back and its
// completion called once whatever the outcome. After the page's destructor has cancelled, the
// completion may still run with an error, so one that touches the page must first check that it is
// alive.
void evaluated(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value == nullptr) {
        // Copied before g_clear_error frees the message it comes from.
        const std::string message = error != nullptr ? error->message : "the script gave no value";
        g_clear_error(&error);
        evaluation->completion(Error{message});
        return;
    }
    std::string text = valueText(value);
    g_object_unref(value);
    evaluation->completion(std::move(text));
}

// The order is the one refreshScrollState parses: an unscrolled page of 800 by 1200 gives
// "[0,0,800,1200]". Being a string already, it passes through valueText unchanged.
constexpr std::string_view scrollStateScript =
    "JSON.stringify([window.scrollX, window.scrollY, document.documentElement.scrollWidth,"
    " document.documentElement.scrollHeight])";

} // namespace

// Signals are connected last, so building the view reports nothing to the owner. The user content
// manager has to be given at construction, and the page keeps its own reference to it for
// setUserScripts.
WebKitPage::WebKitPage(WebKitWebContext* context, EnginePageEvents& events)
    : events_(events), userContent_(webkit_user_content_manager_new()), cancellable_(g_cancellable_new()) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         userContent_, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    // Drawn from memory into the program's own frames: the software path is what draws there.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // A scroll then lands at once instead of gliding over several frames.
    webkit_settings_set_enable_smooth_scrolling(settings, FALSE);
    // Asked of this page (the create signal), which opens none and says so.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);

    window_ = gtk_offscreen_window_new();
    // The view starts with a floating reference, which the container takes over. Destroying
    // window_ therefore releases view_ as well, and the destructor has no unref for it.
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // Showing realises the widgets, which gives the view the GdkWindow that the input methods ask
    // for.
    gtk_widget_show_all(window_);

    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(onTitleChanged), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(onScriptDialog), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
    g_signal_connect(window_, "damage-event", G_CALLBACK(onDamage), this);
}

// The order matters. The flag goes false first, so that a script answer still under way leaves the
// page alone. The handlers go before the load is stopped, as stopping raises load-failed, which
// would otherwise reach the owner from a page being destroyed. The window goes after the last use
// of view_.
WebKitPage::~WebKitPage() {
    *alive_ = false;
    g_cancellable_cancel(cancellable_);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    webkit_web_view_stop_loading(view_);
    gtk_widget_destroy(window_);
    g_object_unref(cancellable_);
    g_object_unref(userContent_);
}

// Has to run before the engine is asked to load. onLoadChanged uses up the flag at the next start
// and so stays silent about a navigation the owner already knows of. The refusals are forgotten so
// that the new page can log its own.
void WebKitPage::beginOwnLoad() {
    ownLoadPending_ = true;
    refusedOnThisPage_.clear();
}

void WebKitPage::load(const EngineRequest& request) {
    beginOwnLoad();
    WebKitURIRequest* uriRequest = webkit_uri_request_new(request.url.c_str());
    // A request that is not HTTP may have no headers object, and the given headers are then left
    // out. Replacing means that a name listed twice keeps its last value.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
        for (const auto& [name, value] : request.headers) {
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
        }
    }
    webkit_web_view_load_request(view_, uriRequest);
    g_object_unref(uriRequest);
}

void WebKitPage::loadHtml(const std::string& html, const std::string& baseUrl) {
    beginOwnLoad();
    // Set before the load call because onDecidePolicy reads it; it stands until a load commits or
    // the web process ends.
    htmlLoadPending_ = true;
    webkit_web_view_load_html(view_, html.c_str(), baseUrl.c_str());
}

void WebKitPage::reload(bool bypassingCache) {
    beginOwnLoad();
    if (bypassingCache) {
        webkit_web_view_reload_bypass_cache(view_);
    } else {
        webkit_web_view_reload(view_);
    }
}

void WebKitPage::stopLoading() {
    webkit_web_view_stop_loading(view_);
}

void WebKitPage::setUserAgent(const std::string& userAgent) {
    // A null agent brings back WebKit's default, so an empty string undoes an earlier choice.
    webkit_settings_set_user_agent(webkit_web_view_get_settings(view_),
                                   userAgent.empty() ? nullptr : userAgent.c_str());
}

void WebKitPage::setUserScripts(const std::vector<EngineUserScript>& scripts) {
    // The new list replaces the old one whole; without this, each call would add its scripts to
    // those already there.
    webkit_user_content_manager_remove_all_scripts(userContent_);
    for (const auto& script : scripts) {
        WebKitUserScript* userScript =
            webkit_user_script_new(script.source.c_str(),
                                   script.forMainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                                           : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   script.atDocumentStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                                                          : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
                                   nullptr, nullptr);
        webkit_user_content_manager_add_script(userContent_, userScript);
        // The manager holds its own reference once the script is added, so the one made here is
        // given up.
        webkit_user_script_unref(userScript);
    }
}

void WebKitPage::evaluateJavaScript(const std::string& script,
                                    std::function<void(Result<std::string>)> completion) {
    // With no world named, the script runs in the page's own world and sees the page's variables.
    // The cancellable is shared by the page's evaluations, so the destructor ends them together.
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, cancellable_, evaluated,
                                        new Evaluation{std::move(completion)});
}

void WebKitPage::setBackgroundColor(double red, double green, double blue, double alpha) {
    const GdkRGBA background{red, green, blue, alpha};
    webkit_web_view_set_background_color(view_, &background);
}

void WebKitPage::resize(int width, int height, double scale) {
    // Clamped before the comparison, so a repeated resize to 0 by 300 is seen as the same 1 by 300
    // and does nothing.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && scale == scale_) {
        return;
    }
    width_ = width;
    height_ = height;
    scale_ = scale;
    GdkDisplay* display = gtk_widget_get_display(window_);
    if (GDK_IS_X11_DISPLAY(display)) {
        // GDK takes whole scales only, and for the display as a whole: 1.5 becomes 2 and 0.4
        // becomes 1. draw still uses the exact scale_.
        gdk_x11_display_set_window_scale(display, std::max(1, static_cast<int>(std::lround(scale))));
    }
    gtk_widget_set_size_request(GTK_WIDGET(view_), width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
    refreshScrollState();
}

std::optional<EnginePixels> WebKitPage::draw() {
    if (width_ <= 0 || height_ <= 0) {
        return std::nullopt;
    }
    EnginePixels drawn;
    // Rounded up so that a partly covered last pixel has room: 101 by 51 at scale 1.5 is 151.5 by
    // 76.5 and gives 152 by 77.
    drawn.width = static_cast<int>(std::ceil(width_ * scale_));
    drawn.height = static_cast<int>(std::ceil(height_ * scale_));
    drawn.scale = scale_;
    // Zero is transparent, so what the view does not paint stays clear. Cairo draws straight into
    // this memory, which must not be resized before the surface is destroyed.
    drawn.pixels.assign(static_cast<std::size_t>(drawn.width) * static_cast<std::size_t>(drawn.height), 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(drawn.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, drawn.width, drawn.height, drawn.width * 4);
    // Lets the view draw in its own units while the result fills the scaled pixels.
    cairo_surface_set_device_scale(surface, scale_, scale_);
    cairo_t* context = cairo_create(surface);
    gtk_widget_draw(GTK_WIDGET(view_), context);
    cairo_destroy(context);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return drawn;
}

// Takes over the event and frees it, so a caller must not use it afterwards. The event goes
// directly to the widget without passing through the X server, which is why the pointer device has
// to be filled in by hand.
void WebKitPage::sendPointerEvent(GdkEvent* event, GdkWindow* window) {
    gdk_event_set_device(event,
                         gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
    gtk_widget_event(GTK_WIDGET(view_), event);
    gdk_event_free(event);
}

void WebKitPage::sendButton(GdkEventType type, double x, double y) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (window == nullptr) {
        return;
    }
    GdkEvent* event = gdk_event_new(type);
    placePointerEvent(event->button, window, x, y);
    event->button.button = 1;
    // The state tells which buttons were down just before the event: none for the press, button 1
    // for its release.
    if (type == GDK_BUTTON_RELEASE) {
        event->button.state = GDK_BUTTON1_MASK;
    }
    sendPointerEvent(event, window);
}

void WebKitPage::click(double x, double y) {
    // Focus comes first, as it would with a real click, so that a field hit by the press can take
    // typed text.
    focusPage();
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (window == nullptr) {
        return;
    }
    sendButton(GDK_BUTTON_PRESS, x, y);
    sendButton(GDK_BUTTON_RELEASE, x, y);
}

void WebKitPage::scrollBy(double x, double y, double dx, double dy) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (window == nullptr) {
        return;
    }
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    placePointerEvent(event->scroll, window, x, y);
    // The deltas count only for the smooth direction. They are in steps, not pixels: a dy of 120
    // is sent as 3.
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    event->scroll.delta_x = dx / pixelsPerScrollStep;
    event->scroll.delta_y = dy / pixelsPerScrollStep;
    sendPointerEvent(event, window);
    refreshScrollState();
}

// Runs its steps once; later calls return at the flag. Nothing outside gives an off-screen window
// the keyboard focus, so the view is told by hand that it has it.
void WebKitPage::focusPage() {
    if (focused_) {
        return;
    }
    focused_ = true;
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(view_))));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = TRUE;
    // To the web view itself: the off-screen window's own focus handling asks the X server about
    // a window it does not have.
    gtk_widget_send_focus_change(GTK_WIDGET(view_), event);
    gdk_event_free(event);
}

void WebKitPage::sendKey(guint keyval, const std::string& text) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (window == nullptr) {
        return;
    }
    focusPage();
    GdkDisplay* display = gdk_window_get_display(window);
    // The X server's own keycode for the key, so that the engine reads it as a real key press.
    guint16 keycode = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // A character that no key of the layout produces, such as an emoji, keeps keycode 0; its
    // keyval and text are still sent.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) &&
        count > 0) {
        keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    // Each key goes as a pair, since a press without its release would leave it held down. The
    // text is duplicated because gdk_event_free frees it, and its length is in bytes: 2 for "é".
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        event->key.string = g_strdup(text.c_str());
        event->key.length = static_cast<gint>(text.size());
        gdk_event_set_device(
            event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window))));
        gtk_widget_event(GTK_WIDGET(view_), event);
        gdk_event_free(event);
    }
}

void WebKitPage::typeText(const std::string& text) {
    const char* position = text.c_str();
    while (*position != '\0') {
        // The two special values mark invalid and cut-off UTF-8. Typing stops there, with the
        // characters before it already sent. For "aé" the loop sends one key with 1 byte of text
        // and one with 2.
        const gunichar character = g_utf8_get_char_validated(position, -1);
        if (character == static_cast<gunichar>(-1) || character == static_cast<gunichar>(-2)) {
            return;
        }
        const char* next = g_utf8_next_char(position);
        sendKey(gdk_unicode_to_keyval(character), std::string(position, next));
        position = next;
    }
}

void WebKitPage::pressKey(Key key) {
    switch (key) {
    case Key::backspace:
        sendKey(GDK_KEY_BackSpace, "");
        break;
    case Key::enter:
        sendKey(GDK_KEY_Return, "\r");
        break;
    case Key::escape:
        sendKey(GDK_KEY_Escape, "");
        break;
    }
}

// Asks the page for its scroll numbers and returns at once; the answer is handled in the lambda.
// The lambda's copy of alive_ keeps the flag readable after the page is destroyed, and it is
// checked before any member is touched.
void WebKitPage::refreshScrollState() {
    evaluateJavaScript(std::string(scrollStateScript), [this, alive = alive_](Result<std::string> value) {
        if (!*alive || !value) {
            return;
        }
        double numbers[4] = {0, 0, 0, 0};
        // All four numbers must parse, or the last known state is kept.
        if (std::sscanf(value->c_str(), "[%lf,%lf,%lf,%lf]", &numbers[0], &numbers[1], &numbers[2],
                        &numbers[3]) != 4) {
            return;
        }
        const EngineScrollState state{numbers[0], numbers[1], numbers[2], numbers[3]};
        // An unchanged answer stops here, so a refresh that finds nothing new does not wake the
        // owner.
        if (state.x != scrollState_.x || state.y != scrollState_.y ||
            state.contentWidth != scrollState_.contentWidth ||
            state.contentHeight != scrollState_.contentHeight) {
            scrollState_ = state;
            events_.pageChanged();
        }
    });
}

// Logs each distinct refusal once per page: a script that raises a hundred dialogs leaves one
// line. The list is emptied when the next load begins.
void WebKitPage::noteRefused(const std::string& what) {
    if (std::find(refusedOnThisPage_.begin(), refusedOnThisPage_.end(), what) != refusedOnThisPage_.end()) {
        return;
    }
    refusedOnThisPage_.push_back(what);
    const char* uri = webkit_web_view_get_uri(view_);
    events_.consoleLine(std::string("Web page ") + (uri != nullptr ? uri : "") + ": " + what);
}

void WebKitPage::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto& self = *static_cast<WebKitPage*>(data);
    const char* uri = webkit_web_view_get_uri(view);
    const std::string address = uri != nullptr ? uri : "";
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        // Reads and clears the flag in one step. The start of the owner's load passes silently;
        // the next one, say from a followed link, finds it false and is reported as the page's
        // own.
        if (!std::exchange(self.ownLoadPending_, false)) {
            self.refusedOnThisPage_.clear();
            self.events_.pageBeganNavigation(address);
        }
        break;
    case WEBKIT_LOAD_COMMITTED:
        // The HTML is in place now, so navigations it starts are judged by their scheme again.
        self.htmlLoadPending_ = false;
        self.events_.pageCommitted(address);
        break;
    case WEBKIT_LOAD_FINISHED:
        // The size of the content may have grown since the commit, so it is read again at the end.
        self.refreshScrollState();
        self.events_.pageFinished();
        break;
    case WEBKIT_LOAD_REDIRECTED:
        break;
    }
}

gboolean WebKitPage::onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar*, GError* error,
                                  gpointer data) {
    auto& self = *static_cast<WebKitPage*>(data);
    // A load replaced or stopped by the owner, or one this page handed elsewhere: the owner
    // knows. Any other interrupted load (an answer the engine cannot show) is a failure.
    const bool interrupted = error->domain == WEBKIT_POLICY_ERROR &&
                             error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
    // The exchange is reached only for an interrupted load, as && stops before it otherwise; a
    // different error leaves handedElsewhere_ as it was.
    const bool replaced =
        (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED) ||
        (interrupted && std::exchange(self.handedElsewhere_, false));
    if (!replaced) {
        // The last argument is true for a failure before the commit, while the new page has not
        // yet taken the old one's place.
        self.events_.pageFailed(errorKind(error), error->message, event != WEBKIT_LOAD_COMMITTED);
    }
    // Handled: the engine shows no error page of its own.
    return TRUE;
}

void WebKitPage::onTitleChanged(GObject*, GParamSpec*, gpointer data) {
    auto& self = *static_cast<WebKitPage*>(data);
    const char* title = webkit_web_view_get_title(self.view_);
    self.events_.titleChanged(title != nullptr ? title : "");
}

// TRUE tells WebKit that the decision was made here; FALSE, as for responses, leaves it to
// WebKit's default.
gboolean WebKitPage::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer data) {
    auto& self = *static_cast<WebKitPage*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        self.noteRefused("a new window was not opened");
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return FALSE;
    }
    WebKitURIRequest* request = webkit_navigation_action_get_request(
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
    const char* uri = webkit_uri_request_get_uri(request);
    const std::string address = uri != nullptr ? uri : "";
    // The configuration's own HTML is shown whatever its base address.
    if (self.htmlLoadPending_ || isShownScheme(address)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    webkit_policy_decision_ignore(decision);
    // The ignored navigation comes back to onLoadFailed as an interrupted load, and this flag
    // keeps it from being reported as a failure. A "mailto:" link takes this path.
    self.handedElsewhere_ = true;
    self.events_.openElsewhere(address);
    return TRUE;
}

GtkWidget* WebKitPage::onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer data) {
    static_cast<WebKitPage*>(data)->noteRefused("a new window was not opened");
    // Null means no new view, so the script's window.open gets nothing. The wording matches the
    // refusal in onDecidePolicy, so a page that meets both is logged once.
    return nullptr;
}

gboolean WebKitPage::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto& self = *static_cast<WebKitPage*>(data);
    // Answered as a web view without a delegate for them answers: nothing shown, a confirm
    // declined, a prompt left without an answer, a page left when it asks to stay.
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        // TRUE means leave. Declining would let a page hold on to the view and block the owner's
        // next load.
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        break;
    default:
        break;
    }
    self.noteRefused("a script's dialog was answered without being shown");
    return TRUE;
}

void WebKitPage::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto& self = *static_cast<WebKitPage*>(data);
    // The start or commit these flags wait for may never come from a process that has ended, and a
    // leftover ownLoadPending_ would hide the page's next own navigation.
    self.ownLoadPending_ = false;
    self.htmlLoadPending_ = false;
    self.events_.webProcessEnded();
}

gboolean WebKitPage::onDamage(GtkWidget*, GdkEvent*, gpointer data) {
    auto& self = *static_cast<WebKitPage*>(data);
    self.events_.pageChanged();
    // New pixels may be a scroll, by the finger or by the page itself.
    if (!self.scrollRefreshInFlight_) {
        self.refreshScrollState();
    }
    // FALSE lets GTK go on with its own handling of the damage.
    return FALSE;
}

} // namespace platform::web
