// Offers a text as a file download. In a browser it lands in the downloads folder;
// the desktop shell handles the page's download and asks where to save it.

/** Long enough for the download to have read the file, short enough not to keep it around. */
const RELEASE_AFTER_MS = 60_000;

export function offerDownload(fileName: string, text: string, mediaType: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: mediaType }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
