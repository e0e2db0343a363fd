// The polishing window's frame on wide viewports: where it sits, how far it may
// grow or shrink, and how maximise and restore move it. Every proposed rect is
// clamped so the window keeps a 16-pixel margin inside the viewport.
import type { Rect } from '../../kit';

export interface Size {
  width: number;
  height: number;
}

export const FRAME_MARGIN = 16;
export const MIN_FRAME: Size = { width: 640, height: 420 };
export const MAX_FRAME: Size = { width: 1440, height: 960 };

export interface WindowFrame {
  rect: Rect;
  /** Where a maximised window returns to. */
  normalRect: Rect;
  maximized: boolean;
}

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

function usable(viewport: Size): Size {
  return {
    width: Math.max(0, viewport.width - 2 * FRAME_MARGIN),
    height: Math.max(0, viewport.height - 2 * FRAME_MARGIN),
  };
}

export function clampFrameRect(rect: Rect, viewport: Size): Rect {
  const room = usable(viewport);
  const width = clamp(rect.width, Math.min(MIN_FRAME.width, room.width), Math.min(MAX_FRAME.width, room.width));
  const height = clamp(rect.height, Math.min(MIN_FRAME.height, room.height), Math.min(MAX_FRAME.height, room.height));
  if (room.width === 0 || room.height === 0) {
    return { x: (viewport.width - width) / 2, y: (viewport.height - height) / 2, width, height };
  }
  // The upper bound wins when the two cross.
  const x = Math.min(Math.max(rect.x, FRAME_MARGIN), viewport.width - FRAME_MARGIN - width);
  const y = Math.min(Math.max(rect.y, FRAME_MARGIN), viewport.height - FRAME_MARGIN - height);
  return { x, y, width, height };
}

export function initialFrame(viewport: Size): WindowFrame {
  const room = usable(viewport);
  const width = Math.min(viewport.width * 0.92, MAX_FRAME.width, room.width);
  const height = Math.min(viewport.height * 0.9, MAX_FRAME.height, room.height);
  const rect = clampFrameRect(
    { x: (viewport.width - width) / 2, y: (viewport.height - height) / 2, width, height },
    viewport,
  );
  return { rect, normalRect: rect, maximized: false };
}

function maximisedRect(viewport: Size): Rect {
  const room = usable(viewport);
  return { x: FRAME_MARGIN, y: FRAME_MARGIN, width: room.width, height: room.height };
}

/** A rect asked for by dragging, the grip or its arrow keys; ignored while maximised. */
export function proposeFrame(frame: WindowFrame, rect: Rect, viewport: Size): WindowFrame {
  if (frame.maximized) return frame;
  const clamped = clampFrameRect(rect, viewport);
  return { rect: clamped, normalRect: clamped, maximized: false };
}

export function maximiseFrame(frame: WindowFrame, viewport: Size): WindowFrame {
  const normalRect = frame.maximized ? frame.normalRect : clampFrameRect(frame.rect, viewport);
  return { rect: maximisedRect(viewport), normalRect, maximized: true };
}

export function restoreFrame(frame: WindowFrame, viewport: Size): WindowFrame {
  const rect = clampFrameRect(frame.normalRect, viewport);
  return { rect, normalRect: rect, maximized: false };
}

export function resizeViewport(frame: WindowFrame, viewport: Size): WindowFrame {
  const normalRect = clampFrameRect(frame.normalRect, viewport);
  if (frame.maximized) return { rect: maximisedRect(viewport), normalRect, maximized: true };
  const rect = clampFrameRect(frame.rect, viewport);
  return { rect, normalRect: rect, maximized: false };
}
