# Sources a unity build (DVR_UNITY) compiles on their own, each for the
# reason given above its group. Any other file shares a translation unit with
# its neighbours, so its file-local names must be its own: named after the
# file or its dialog (kFtpWidth, FtpSkin()), or in a namespace named after the
# file (a test's fixtures and helpers). A name that clashes fails the unity
# build, so build with -DDVR_UNITY=ON before handing a branch over.
set(DVR_UNITY_ALONE
  # The host's socket, resolver, ODBC and X headers, which declare what the
  # platform's Windows-style headers declare again.
  e2e/x_session.cpp
  platform/db/odbc_link.cpp
  platform/display/sdl_x11_test.cpp
  platform/display/x_errors.cpp
  platform/display/x_server_hold.cpp
  platform/net/dns_query.cpp
  platform/net/host_socket.cpp
  setup/camera/loopback_server.cpp
  # The host's terminal headers define FIONBIO with Linux's number, which
  # would replace the platform's for the socket tests batched after it.
  setup/pos/com_port_test.cpp
  setup/network/fuzz/smtp_reply_feeder.cpp
  setup/network/mail/testing/scripted_smtp_peer.cpp
  setup/network/mail/testing/server_process.cpp
  # The programs' application objects: each is in a file of its own so that
  # only a binary that names theApp links it; in a batch it would come with
  # whatever else the batch defines, and a test's own application object
  # would no longer be the application.
  setup/core/app/corvane_app_object.cpp
  viewer/main/lyskor_app_object.cpp
  # Dialogs and pages of the programs: their layout constants and skin
  # accessors share names.
  setup/pos/dlg_capture_monitor.cpp
  setup/pos/dlg_item_search.cpp
  setup/pos/dlg_pos_parse_option.cpp
  setup/pos/dlg_pos_section_entry.cpp
  setup/pos/dlg_user_table.cpp
  # Tests.
  setup/pos/dlg_db_connect_test.cpp
  setup/pos/dlg_item_search_test.cpp
  setup/pos/dlg_pos_section_test.cpp
  setup/pos/dlg_pos_tabs_test.cpp
  setup/pos/dlg_user_table_test.cpp
)
