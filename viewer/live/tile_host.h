// ITileHost: what a video tile asks of the window that holds it (the
// connection manager): selection, drag and drop, zoom, PTZ, switching,
// the recorder's network version, the recording folder and the data the
// PTZ client is started with. Called on the tile's window thread, except
// GetNetworkVersion, which a tile may also ask from a frame callback.
#pragma once

// Widths of the PT-server fields (bytes, with the terminator).
inline constexpr int kPtAddressSize = 100;
inline constexpr int kPtUserSize = 20;
inline constexpr int kPtPasswordSize = 20;

class ITileHost {
 public:
  virtual ~ITileHost() = default;

  // 1 when the selection changed.
  virtual int SelectTile(int tile) = 0;
  virtual void BeginDrag(int tile) = 0;
  // Drops the dragged tile on `tile`; a drop on the dragged tile itself swaps nothing.
  virtual void DropDrag(int tile) = 0;
  virtual void ToggleZoom(int tile) = 0;
  // value1 0 starts the command, 1 stops it. 0 when nothing was sent.
  virtual int SendPtz(int tile, int command, int value1, int value2) = 0;
  // Switching of the tile's position on (1) or off (0).
  virtual void SetSwitching(int tile, int on) = 0;
  virtual int GetNetworkVersion(int slot) = 0;
  // The profile's recording folder; 0 when it does not fit in `size`.
  virtual int GetAviPath(char* buffer, int size) = 0;
  // Only while a tile is zoomed: the site's address, user and password of
  // the tile (fields of the kPt*Size widths) and its port 1; else 0.
  virtual int GetPtServerInfo(int tile, char* address, char* user, char* password, int* port) = 0;
  // Whether the tile may open a recording file now: in the one-tile layout
  // only the tile shown may.
  virtual int MayRecordTile(int tile) = 0;
};
